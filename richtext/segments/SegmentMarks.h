// The segment markup of the bilingual text: the marks, the one character format they carry and
// the messages of the segment operations. The marks are ordinary characters of the text; the
// format makes them protected, so the bilingual views refuse the user's edits of them.
#pragma once
#include <string_view>

#include "richtext/CharFormat.h"

namespace rt::seg {

// "{0>" source "<}" match value "{>" target "<0}"
inline constexpr std::wstring_view kSegmentOpen = L"{0>";
inline constexpr std::wstring_view kSourceEnd = L"<}";
inline constexpr std::wstring_view kValueEnd = L"{>";
inline constexpr std::wstring_view kSegmentClose = L"<0}";
// "{*>" source "<}" hidden content "<*}"
inline constexpr std::wstring_view kHiddenOpen = L"{*>";
inline constexpr std::wstring_view kHiddenClose = L"<*}";
// Working marks around the sentence under work in files edited in the Word mode.
inline constexpr std::wstring_view kWorkOpen = L"{*]";
inline constexpr std::wstring_view kWorkClose = L"[*}";

// A segment is looked for only this far after a position.
inline constexpr rt::Pos kSegmentWindow = 5000;

// The format of the three mark runs of a segment: "Courier New", 6.5 points, RGB(188, 60, 188),
// bold off, protected; its mask names exactly these five attributes.
rt::CharFormat MarkupFormat();

// Texts shown by the segment operations.
namespace msg {
inline constexpr std::wstring_view kNoSourceEnd = L"此处之后的双语格式有问题（未能找到 <})，请检查。";
inline constexpr std::wstring_view kNoValueEnd = L"此处之后的双语格式有问题（未能找到 {>)，请检查。";
inline constexpr std::wstring_view kNoSegmentClose = L"此处之后的双语格式有问题（未能找到 <0})，请检查。";
inline constexpr std::wstring_view kFormatFailed = L"此句定义保护字时格式出错";
inline constexpr std::wstring_view kJoinAcrossParagraph = L"两句子中间有段落符，是否继续合并？";
inline constexpr std::wstring_view kHiddenSourceOnly = L"该文件中存在隐藏内容，不能进行此操作";
inline constexpr std::wstring_view kHiddenTargetOnly = L"此文件中存在隐藏内容，不能进行此操作！";
inline constexpr std::wstring_view kNotBilingual = L"此文件不是双语文件！";
inline constexpr std::wstring_view kTargetNotWritten = L"译文文件更新不成功！";
inline constexpr std::wstring_view kLayoutBroken = L"双语格式有问题，请回到双语状态检查并纠正错误后再试。";
}  // namespace msg

}  // namespace rt::seg
