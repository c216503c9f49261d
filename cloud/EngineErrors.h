// The result codes of the engine interface with their messages, and the parts of the engine
// answer text in which the answers of several engines travel back to the document.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace cloud {

struct HttpError {
  std::int32_t code;
  const wchar_t* message;
};

// In its order, ended by 0xFFFF "未定义的错误".
extern const HttpError HttpErrorTable[24];

// Codes the program adds outside the table.
inline constexpr std::int32_t kCannotPay = 9002;
inline constexpr std::int32_t kLineCountMismatch = 9010;

// The code's message; "未定义的错误" for a code the table does not hold.
std::wstring GetHttpErrorMessage(std::int32_t code);

// One engine's part of the answer text.
struct EngineAnswerPart {
  enum class Form {
    Success,       // name=msg:answer
    LineMismatch,  // name=msg:answer;err:9010
    CannotPay,     // name=msg:余额不足,最大可翻译<n>字符;err:9002
    Failure,       // name=msg:answer;err:<code>(<message>)
  };
  Form form = Form::Success;
  std::string name;    // UTF-8
  std::string answer;  // UTF-8
  std::int32_t code = 0;
  std::int32_t affordable = 0;  // CannotPay only
};

std::string FormatEngineAnswerPart(const EngineAnswerPart& part);
// The parts in order, each followed by "|||" except the last, unless that one cannot pay.
std::string JoinEngineAnswerParts(std::span<const EngineAnswerPart> parts);

}  // namespace cloud
