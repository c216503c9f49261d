/*
 * Turns engine result codes into messages and the answers of several engines into one UTF-8 text.
 * The joiner formats each part in turn, and a failed part gets its message from the table lookup,
 * converted from wide text to UTF-8 on the way. Nothing here keeps state between calls.
 */
#include "cloud/EngineErrors.h"

#include "common/Convert.h"

namespace cloud {

const HttpError HttpErrorTable[24] = {
    {8000, L"WSA 错误"},
    {8100, L"SOCKET创建失败"},
    {8110, L"连接服务器失败"},
    {8130, L"关闭套接字失败（包知非法套接字等）"},
    {8140, L"获取服务器IP失败"},
    {8200, L"处理HTTP请求字符串时失败"},
    {8210, L"发送HTTP请求失败（包括超时等）"},
    {8220, L"接收HTTP响应失败（包括超时等）"},
    {8300, L"解析服务器数据错误"},
    {8310, L"响应HTTP请求页头内容错误"},
    {8320, L"响应HTTP请求主体内容错误"},
    {8400, L"分配空间失败"},
    {8410, L"接口参数不能为空"},
    {8500, L"未定义的错误"},
    {8501, L"不是指定的编码集"},
    {8502, L"解析服务器数据错误"},
    {8600, L"不支持译文语种"},
    {8601, L"不支持原文语种"},
    {8602, L"原文与译文语种不能相同"},
    {8603, L"云平台库相关信息错误"},
    {8604, L"网络(收或发)超时"},
    {8700, L"余额不足"},
    {8900, L"服务器响应错误"},
    {0xFFFF, L"未定义的错误"},
};

std::wstring GetHttpErrorMessage(std::int32_t code) {
  // The scan has no bound other than the closing 0xFFFF entry, so that entry must stay last in the
  // table.
  const HttpError* entry = HttpErrorTable;
  while (entry->code != code && entry->code != 0xFFFF) ++entry;
  return entry->message;
}

std::string FormatEngineAnswerPart(const EngineAnswerPart& part) {
  using Form = EngineAnswerPart::Form;
  std::string text = part.name + "=msg:";
  switch (part.form) {
    case Form::Success:
      return text + part.answer;
    case Form::LineMismatch:
      return text + part.answer + ";err:" + std::to_string(kLineCountMismatch);
    case Form::CannotPay:
      return text + "余额不足,最大可翻译" + std::to_string(part.affordable) + "字符;err:" +
             std::to_string(kCannotPay);
    // Code 8700 from an engine named A with no answer text gives "A=msg:;err:8700(余额不足)".
    case Form::Failure:
      return text + part.answer + ";err:" + std::to_string(part.code) + "(" +
             common::CStringToUtf8(GetHttpErrorMessage(part.code)) + ")";
  }
  return text;
}

std::string JoinEngineAnswerParts(std::span<const EngineAnswerPart> parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    text += FormatEngineAnswerPart(parts[i]);
    const bool last = i + 1 == parts.size();
    // A Success part followed by a CannotPay part ends in "|||"; in the reverse order the text
    // ends without it.
    if (!last || parts[i].form == EngineAnswerPart::Form::CannotPay) text += "|||";
  }
  return text;
}

}  // namespace cloud
