/*
 * Supplies the program's entry point through wx's macro, which creates the application object and
 * runs it.
 */
#include <wx/app.h>

#include "app/ui/VelumirApp.h"

wxIMPLEMENT_APP(app::ui::CVelumirApp);
