// The document of the running program, as its start-up made it and gave it to the application;
// null before the start-up and after the exit.
#pragma once
#include "document/VelumirDoc.h"
#include "app/TheApp.h"

namespace test_support {

inline doc::CVelumirDoc* ProgramDocument() {
  return dynamic_cast<doc::CVelumirDoc*>(app::TheApp().document.get());
}

}  // namespace test_support
