#include "document/DocConverter.h"

#include "platform/ui.h"
#include "richtext/RtfFile.h"

namespace doc {
namespace {

class NoConverter : public IDocConverter {
 public:
  std::optional<std::string> ToRtf(const std::wstring& path) override {
    platform::ShowMessage(NoConverterMessage(path), {}, platform::Buttons::Ok,
                          platform::Icon::Error);
    return std::nullopt;
  }
  bool FromRtf(const std::string&, const std::wstring& path) override {
    platform::ShowMessage(NoConverterMessage(path), {}, platform::Buttons::Ok,
                          platform::Icon::Error);
    return false;
  }
};

NoConverter noConverter;
IDocConverter* installed = nullptr;

}  // namespace

std::wstring NoConverterMessage(const std::wstring& path) {
  return L"没有可用的Word文档转换程序，无法转换文件：" + path;
}

IDocConverter& GetDocConverter() { return installed ? *installed : noConverter; }

IDocConverter* SetDocConverter(IDocConverter* converter) {
  IDocConverter* previous = installed;
  installed = converter;
  return previous;
}

bool HasDocConverter() { return installed != nullptr; }

bool IsWordFileName(const std::wstring& path) {
  return rt::FileFormatOfName(path) == rt::FileFormat::Word;
}

}  // namespace doc
