#include "app/ui/DesktopLanguage.h"

#include <wx/translation.h>
#include <wx/uilocale.h>

#include <clocale>
#include <string>

namespace app::ui {

void UseDesktopLanguage() {
  // On Unix this sets every category of the C locale from the environment.
  wxUILocale::UseDefault();
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  const std::string language = messages ? messages : "C";
  std::setlocale(LC_ALL, "C");
  std::setlocale(LC_MESSAGES, language.c_str());
  if (!wxTranslations::Get()) {
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);  // owned by wxWidgets from here on
    translations->AddStdCatalog();
  }
}

}  // namespace app::ui
