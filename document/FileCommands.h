// The cores of the application's file commands over the document: new, open, open a project
// file, save, save as, save the project files, and the two Notepad views of a project. The
// frame's handlers call these; the file choosers come through platform/ui.h.
#pragma once
#include <string>
#include <vector>

namespace doc {

class CVelumirDoc;

// Shown after Word opened a ".txt" file.
inline constexpr wchar_t kTxtInWordAdvice[] =
    L"为了保留格式，建议您将txt文件另存为rtf或doc文件!\n"
    L"如果没有正确识别语言文字，请退出Word环境，改用Rtf翻译环境";

// Lowers the markup guard for the class library's new, open and save steps and raises it again
// on every way out.
class MarkupUnguarded {
 public:
  MarkupUnguarded();
  ~MarkupUnguarded();
  MarkupUnguarded(const MarkupUnguarded&) = delete;
  MarkupUnguarded& operator=(const MarkupUnguarded&) = delete;
};

// ID_FILE_NEW: a new, untitled document; the open project is closed.
void FileNew(CVelumirDoc& doc);
// ID_FILE_OPEN: the open dialog, then OpenDocumentFile.
void FileOpen(CVelumirDoc& doc);
// Opens path as ID_FILE_OPEN does after its dialog: a Word file is converted to "<stem>.rtf" beside
// it first; a bilingual file gets its caret from the project. False when nothing was opened.
bool OpenDocumentFile(CVelumirDoc& doc, std::wstring path);
// Opens the file copy as OpenDocumentFile opens path (its kind, its project), without reading
// or writing path: the document reaches path only when it is saved. False when nothing was opened.
bool OpenDocumentCopy(CVelumirDoc& doc, const std::wstring& copy, const std::wstring& path);
// Files dropped onto the program: the first .rtf, .doc, .docx or .txt among them that exists
// opens as ID_FILE_OPEN opens the file chosen in its dialog (in Doc mode through Word). False when
// none did, or in table mode, where ID_FILE_OPEN is disabled.
bool OpenDroppedFiles(CVelumirDoc& doc, const std::vector<std::wstring>& paths);
// ID_PROJECT_DIR: the open dialog in the project folder, then OpenProjectFile.
void FileOpenProjectFile(CVelumirDoc& doc);
// Opens a project file by its kind; reports and project texts go to the text viewer.
bool OpenProjectFile(CVelumirDoc& doc, std::wstring path);
// ID_FILE_SAVE, ID_FILE_SAVE_TITLE, ID_FILE_SAVE_60, ID_FILE_SAVE_AS_60.
void FileSave(CVelumirDoc& doc);
void SaveDocument(CVelumirDoc& doc);
void SaveProjectFiles(CVelumirDoc& doc);
void FileSaveAs(CVelumirDoc& doc);
// Writes the target file of the open bilingual file; false when it was not written (the user
// has been told why, and an old target file is left as it was).
bool UpdateTargetFromBilingual(CVelumirDoc& doc);
// ID_PROJECT_CREAT: creates a project from the open document, or shows the project of a project
// file.
void CreateProjectFromDocument(CVelumirDoc& doc);
// ID_PROJECT_INFO, ID_PROJECT_TERM.
void ViewProjectInformation();
void ViewProjectTerms();

// Converts the Word file at path to "<stem>.rtf" in its folder; the new path, or "" after the
// converter told the user why it failed.
std::wstring ConvertDocToRtf(const std::wstring& path);

// Opens a text file for reading (the part's Notepad).
void OpenInTextViewer(const std::wstring& path);

}  // namespace doc
