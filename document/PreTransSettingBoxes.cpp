/*
 * Runs the switch of one clicked box and then refills the form, so the boxes show what the toggle
 * left. The toggles flip the current state without reading the form; word-direct alone takes its
 * value from the form, which is why the refill leaves it out. Without a cloud service a cloud box
 * changes nothing, and the refill puts it back.
 */
#include "document/PreTransSettingBoxes.h"

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "services/AppCore.h"
#include "services/ICloudClient.h"
#include "services/ICloudServices.h"
#include "services/IDocumentClient.h"

namespace doc {

void ShowPreTransSwitches(PreTransSettingForm& form) {
  const app::CloudSwitches& cloud = Client().App().cloudSwitches;
  form.localTm = common::TheSettings().localTmFirst.On();
  form.f2 = cloud.f2Enabled != 0;
  form.f2Term = cloud.f2TermEnabled != 0;
  form.giftTraffic = cloud.giftTrafficEnabled != 0;
  form.accountEngines = cloud.cloudApiEnabled != 0;
}

void RunPreTransSettingBox(CVelumirDoc* document, int box, PreTransSettingForm& form) {
  if (!document) return;
  cloud::ICloudServices* cloud = document->Links().cloud;
  switch (box) {
    case prebox::kLocalTm: document->ToggleLocalTmPriority(); break;
    case prebox::kWordDirect:
      document->SetSwitch(&DocSwitches::wordDirect, form.wordDirect);
      break;
    case prebox::kF2: if (cloud) cloud->ToggleF2Translation(); break;
    case prebox::kF2Term: if (cloud) cloud->ToggleF2Term(); break;
    case prebox::kGiftTraffic: if (cloud) cloud->ToggleGiftTraffic(); break;
    case prebox::kAccountEngines: if (cloud) cloud->ToggleCloudTranslation(); break;
    // An unknown id leaves before the refill, with the form as it was passed.
    default: return;
  }
  ShowPreTransSwitches(form);
}

}  // namespace doc
