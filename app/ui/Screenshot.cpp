/*
 * Copies the window's rectangle from the screen into a bitmap and saves it as a PNG. The pixels
 * are the screen's, so whatever covers the window is in the picture too.
 */
#include "app/ui/Screenshot.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imagpng.h>

namespace app::ui {

bool SaveWindowImage(wxTopLevelWindow& window, const std::wstring& path, std::string* error) {
  window.Raise();
  window.Update();
  const wxRect rect = window.GetScreenRect();
  if (rect.IsEmpty()) {
    if (error) *error = "the window has no area on the screen";
    return false;
  }
  wxBitmap bitmap(rect.GetWidth(), rect.GetHeight());
  {
    // The block ends the memory DC's hold on the bitmap before it is converted.
    wxScreenDC screen;
    wxMemoryDC memory(bitmap);
    if (!memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(),
                     rect.GetY())) {
      if (error) *error = "the screen cannot be read";
      return false;
    }
  }
  // Added once per process; wxImage owns the handler.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  if (!bitmap.ConvertToImage().SaveFile(wxString(path), wxBITMAP_TYPE_PNG)) {
    if (error) *error = "the file cannot be written";
    return false;
  }
  return true;
}

}  // namespace app::ui
