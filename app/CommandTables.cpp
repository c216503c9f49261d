/*
 * Holds the application's command layout as constant data and answers questions about it. The
 * ribbon, menu, toolbar and key tables refer to commands by numeric id, and one id may stand in
 * several of them with different captions. KeysOf and CommandText choose one key text or caption
 * by a fixed precedence, and AllTableCommands gathers the ids of these layout tables. The
 * document, view and awaiting lists are separate: they are searched by halves, so they must stay
 * in ascending order of id value. Tables returned by reference live for the whole run.
 */
#include "app/CommandTables.h"

#include <algorithm>
#include <set>

#include "common/CommandId.h"

namespace cmd = common::cmd;

namespace app {

// A name's position is the category number that opens each row of the panel table: 0 is 开始 and 5
// is 设置. A panel row repeats the name beside the number, and QuickAccessCommands compares against
// three of the names as text, so a renamed or moved category has to be changed in all these places
// together.
const std::vector<std::wstring>& RibbonCategoryNames() {
  // A local static is built on the first call, and the language runs that once even when threads
  // arrive together, so callers may keep the reference. The other tables inside functions work the
  // same way.
  static const std::vector<std::wstring> names = {L"开始", L"翻译", L"项目", L"知识库",
                                                  L"术语表", L"设置", L"帮助"};
  return names;
}

namespace {

// The ribbon's panels, category by category, each with its elements in the order shown.
const std::vector<RibbonPanelSpec> kRibbonPanels = {
    {0, L"开始", L"文件", {
        Large(cmd::ID_FILE_OPEN_START, L""),
        Large(cmd::ID_FILE_SAVE_TITLE, L""),
        Large(cmd::ID_FILE_NEW, L"")}},
    {0, L"开始", L"快速翻译", {
        Large(cmd::ID_BN_SOURCE, L"源语"),
        Cmd(cmd::ID_START_TRANS, L"全文预译"),
        Large(cmd::ID_BN_TARGET, L"目标语")}},
    {0, L"开始", L"双语", {
        Large(cmd::ID_START_BIL, L"上下"),
        Large(cmd::ID_LANGUAGE_BIL, L"系统"),
        Large(cmd::ID_START_TABLE, L"表格")}},
    {0, L"开始", L"译文", {
        Label(),
        Large(cmd::ID_FILE_OUTPUT_TAR, L"")}},
    {0, L"开始", L"云引擎", {
        Large(cmd::ID_TRANSCLOUD_SET, L"配置").WithMenu({
          Cmd(cmd::ID_BUTTON_APILIST, L"云翻译列表："),
          Sep(),
          Cmd(cmd::ID_START_VELUMIR, L"澄澜F1"),
          Cmd(cmd::ID_START_MCYF, L"墨川远帆"),
          Cmd(cmd::ID_START_NIU, L"小牛"),
          Cmd(cmd::ID_START_GOOGLE, L"Google"),
          Cmd(cmd::ID_START_DEEPL, L"DeepL"),
          Cmd(cmd::ID_START_CHATGPT35, L"ChatGPT3.5"),
          Cmd(cmd::ID_START_CHATGPT40, L"ChatGPT4.0"),
          Cmd(cmd::ID_START_DEEPSEEK, L"DeepSeek"),
          Cmd(cmd::ID_START_DOUBAO, L"豆包"),
          Cmd(cmd::ID_START_VELUMIRGAI, L"澄澜GAI"),
          Sep(),
          Cmd(cmd::ID_START_PRICE, L"引擎价格表"),
          Cmd(cmd::ID_TRANSCLOUD_SET, L"引擎配置"),
          Sep(),
          Cmd(cmd::ID_START_TRAFFIC, L"赠送流量（澄澜）"),
          Cmd(cmd::ID_TRANSCLOUD_RECHARGE, L"流量充值（所有引擎）"),
          Cmd(cmd::ID_START_F2, L"企业版F2（澄澜流量包年）")})}},
    {0, L"开始", L"界面", {
        Large(cmd::ID_START_INTERPART, L""),
        Large(cmd::ID_START_RIGHT, L"")}},
    {1, L"翻译", L"段落", {
        Cmd(cmd::ID_PARA_LEFT, L"左对齐"),
        Cmd(cmd::ID_PARA_CENTER, L"居中"),
        Cmd(cmd::ID_PARA_RIGHT, L"右对齐")}},
    {1, L"翻译", L"字体&格式", {
        Group({
          Cmd(cmd::ID_CHAR_BOLD, L""),
          Cmd(cmd::ID_CHAR_ITALIC, L""),
          Cmd(cmd::ID_CHAR_UNDERLINE, L""),
          Cmd(cmd::ID_CHAR_STRIKEOUT, L""),
          Cmd(cmd::ID_CHAR_SUPERSCRIPT, L""),
          Cmd(cmd::ID_CHAR_SUBSCRIPT, L"")}),
        Group({
          Cmd(cmd::ID_CHAR_HIGHLIGHT, L"")}),
        Group({
          Cmd(cmd::ID_CHAR_COLOR, L"")}),
        FontBox(cmd::ID_COMBO_FONTNAME, L"", 116),
        Box(cmd::ID_COMBO_FONTSIZE, L"", 46)}},
    {1, L"翻译", L"编辑", {
        Cmd(cmd::ID_EDIT_CUT, L"编辑").WithMenu({
          Cmd(cmd::ID_EDIT_CUT, L"剪切"),
          Cmd(cmd::ID_EDIT_COPY, L"复制"),
          Cmd(cmd::ID_EDIT_PASTE, L"粘贴")}),
        Cmd(cmd::ID_EDIT_FIND, L"查找").WithMenu({
          Cmd(cmd::ID_EDIT_FIND, L"查找"),
          Cmd(cmd::ID_EDIT_REPLACE, L"替换")}),
        Cmd(cmd::ID_EDIT_MARK, L"标记").WithMenu({
          Cmd(cmd::ID_EDIT_MARK, L"标记"),
          Cmd(cmd::ID_EDIT_MARK_FINDUP, L"上一个"),
          Cmd(cmd::ID_EDIT_MARK_FINDDOWN, L"下一个"),
          Cmd(cmd::ID_EDIT_DEMARK, L"取消"),
          Cmd(cmd::ID_EDIT_DEMARK_ALL, L"全部取消")})}},
    {1, L"翻译", L"句子翻译", {
        Group({
          Cmd(cmd::ID_TRANS_ASENT, L""),
          Cmd(cmd::ID_TRANS_ASENT_PLUS, L""),
          Cmd(cmd::ID_TRANS_OK, L""),
          Cmd(cmd::ID_TRANS_OKGONEXT, L""),
          Cmd(cmd::ID_TRANS_GONEXT, L"")}),
        Group({
          Cmd(cmd::ID_BIL_TABLE, L"")}),
        Group({
          Cmd(cmd::ID_VELUMIR_CHINESE_INPUT, L"")}),
        Large(cmd::ID_TRANS_ASENT_COMP, L"翻译").WithMenu({
          Cmd(cmd::ID_TRANS_PARAGRAPH, L"翻译当前段"),
          Cmd(cmd::ID_BIL_TRANS_BLOCK, L"连续预译"),
          Cmd(cmd::ID_BIL_PRETRANS, L"全文翻译"),
          Sep(),
          Sep(),
          Cmd(cmd::ID_SENT_END, L"断句符"),
          Cmd(cmd::ID_SENT_END_NO, L"非断句符"),
          Cmd(cmd::ID_CHECK_PARAGRAPH, L"段落断句"),
          Sep(),
          Cmd(cmd::ID_PRETRANS_SETTING, L"预翻译设置")})}},
    {1, L"翻译", L"云翻译", {
        Group({
          Cmd(cmd::ID_TRANSCLOUD, L"").WithMenu({
            Cmd(cmd::IDC_TRANSCLOUD, L"云翻译（正向）"),
            Cmd(cmd::ID_TRANSCLOUD_REVERSE, L"云翻译（反向回译）"),
            Cmd(cmd::ID_TRANSCLOUD_REF, L"云翻译原文（其它参考）").WithMenu({
              Cmd(cmd::ID_TRANSCLOUD_REF_EN, L"英文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_CN, L"中文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_JP, L"日文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_KR, L"韩文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_DE, L"德文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_FR, L"法文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_SP, L"西文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_IT, L"意文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_RU, L"俄文"),
              Cmd(0, L"萄文"),
              Cmd(0, L"土文"),
              Cmd(0, L"阿文")}),
            Cmd(cmd::ID_TRANSCLOUD_REF_TAR, L"云翻译译文（其它参考）").WithMenu({
              Cmd(cmd::ID_TRANSCLOUD_REF_TAR_EN, L"英文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_TAR_CN, L"中文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_TAR_JP, L"日文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_TAR_KR, L"韩文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_TAR_DE, L"德文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_TAR_FR, L"法文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_TAR_SP, L"西文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_TAR_IT, L"意文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_TAR_RU, L"俄文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_TAR_PU, L"萄文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_TAR_TR, L"土文"),
              Cmd(cmd::ID_TRANSCLOUD_REF_TAR_AR, L"阿文")}),
            Sep(),
            Cmd(cmd::ID_CLOUD_AUTO, L"云翻译开关"),
            Cmd(cmd::ID_CLOUD_NEWWORDS, L"云翻译新词"),
            Cmd(cmd::ID_TRANSCLOUD_SET, L"云翻译引擎配置"),
            Cmd(cmd::ID_CLOUD_CHATGPT, L"ChatGPT"),
            Sep()})}),
        Group({
          Cmd(cmd::ID_TRANSCLOUD_SET, L"").WithMenu({
            Cmd(cmd::ID_BUTTON_APILIST, L"引擎API列表："),
            Sep(),
            Cmd(cmd::ID_CLOUD_VELUMIR, L"澄澜F1"),
            Cmd(cmd::ID_CLOUD_MCYF, L"墨川远帆"),
            Cmd(cmd::ID_CLOUD_NIU, L"小牛"),
            Cmd(cmd::ID_CLOUD_GOOGLE, L"Google"),
            Cmd(cmd::ID_CLOUD_DEEPL, L"DeepL"),
            Cmd(cmd::ID_CLOUD_GPT35, L"ChatGPT 3.5"),
            Cmd(cmd::ID_CLOUD_GPT40, L"ChatGPT 4.0"),
            Cmd(cmd::ID_CLOUD_DEEPSEEK, L"DeepSeek"),
            Cmd(cmd::ID_CLOUD_DOUBAO, L"豆包"),
            Cmd(cmd::ID_CLOUD_VELUMIRGAI, L"澄澜GAI"),
            Sep(),
            Cmd(cmd::ID_CLOUD_APIS_PRICES, L"引擎价格表"),
            Cmd(cmd::ID_TRANSCLOUD_SET, L"引擎配置"),
            Sep(),
            Cmd(cmd::ID_START_TRAFFIC, L"赠送流量（澄澜）"),
            Cmd(cmd::ID_TRANSCLOUD_RECHARGE, L"账户充值（所有引擎)"),
            Cmd(cmd::ID_START_F2, L"企业版F2（澄澜流量包年）")})})}},
    {1, L"翻译", L"匹配翻译", {
        Group({
          Cmd(cmd::ID_TMPP_MATCH, L""),
          Cmd(cmd::ID_SENTLIB_WORD, L""),
          Cmd(cmd::ID_SENTLIB_SENT_MATCH, L"")}),
        Group({
          Cmd(cmd::ID_TMPP_DIFFSHOW, L""),
          Box(cmd::ID_COMBO_MATCHFACTOR, L"", 30)})}},
    {1, L"翻译", L"审校", {
        Group({
          Cmd(cmd::ID_QA_ASENT, L""),
          Cmd(cmd::ID_QA_OK, L""),
          Cmd(cmd::ID_QA_OKGONEXT, L""),
          Cmd(cmd::ID_QA_GONEXT, L"")}),
        Group({
          Cmd(cmd::ID_BIL_TABLE_QA, L"")}),
        Group({
          Check(cmd::ID_TRANS_BUTTON_21, L"确认时QC")}),
        Group({
          Cmd(cmd::ID_TRANS_CHECKSTATE, L"").WithMenu({
            Cmd(cmd::ID_EDIT_MARK_MODIFIED_NEXT, L"下一处"),
            Sep(),
            Cmd(cmd::ID_EDIT_MARK_MODIFIED_YES, L"接受修订"),
            Cmd(cmd::ID_EDIT_MARK_MODIFIED_NO, L"拒绝修订"),
            Sep(),
            Cmd(cmd::ID_EDIT_MARK_MODIFIED_YESALL, L"全部接受"),
            Cmd(cmd::ID_EDIT_MARK_MODIFIED_NOALL, L"全部拒绝")})}),
        Cmd(cmd::ID_QA_ASENT, L"审校").WithMenu({
          Cmd(cmd::ID_QA_ASENT, L"审校当前句"),
          Cmd(cmd::ID_QA_GONEXT, L"审校下一句"),
          Cmd(cmd::ID_QA_ALLSENTS, L"全文QA"),
          Cmd(cmd::ID_QA_ALLSENTS_REPORT, L"全文QA报告"),
          Sep(),
          Cmd(cmd::ID_QC_OPTIONS, L"QA选项"),
          Check(cmd::ID_TRANS_BUTTON_21, L"确认时QC")})}},
    {1, L"翻译", L"交互", {
        Cmd(cmd::ID_TRANS_WORD_ADJUST, L"编辑词条"),
        Cmd(cmd::ID_TRANS_WORDS_FAST, L"快速组词"),
        Cmd(cmd::ID_TRANS_WORD_TERM, L"定义术语")}},
    {1, L"翻译", L"工具", {
        Check(cmd::ID_CHECK_TARGET, L"译文区"),
        Check(cmd::ID_CHECK_INTERPART, L"交互区"),
        Check(cmd::ID_CHECK_QATOOLBAR, L"快速工具栏")}},
    {2, L"项目", L"文件夹", {
        Large(cmd::ID_PROJECT_DIR, L"项目")}},
    {2, L"项目", L"操作", {
        Cmd(cmd::ID_PROJECT_CREAT, L"创建"),
        Cmd(cmd::ID_ORI_TERMS_PICKUP, L"术语"),
        Cmd(cmd::ID_ORI_STASTATIC, L"统计"),
        Sep()}},
    {2, L"项目", L"文件", {
        Large(cmd::ID_LANGUAGE_ORI, L"原文"),
        Large(cmd::ID_LANGUAGE_BIL, L"双语"),
        Large(cmd::ID_LANGUAGE_TAR, L"译文")}},
    {2, L"项目", L"查看", {
        Cmd(cmd::ID_PROJECT_INFO, L"项目信息"),
        Cmd(cmd::ID_PROJECT_PROGRESS, L"项目进度"),
        Cmd(cmd::ID_PROJECT_TERM, L"项目术语")}},
    {3, L"知识库", L"操作", {
        Cmd(cmd::ID_LIB_NEW, L"新建"),
        Cmd(cmd::ID_LIB_SELECT, L"选用"),
        Cmd(cmd::ID_LIB_SHOW, L"查看").WithMenu({
          Cmd(cmd::ID_DICT_CHECK, L"词库"),
          Cmd(cmd::ID_SENTLIB_CHECK, L"句库"),
          Cmd(cmd::ID_LIB_SHOW, L"知识库信息")})}},
    {3, L"知识库", L"句库", {
        Cmd(cmd::ID_SENT_Import, L"导入（TXT）"),
        Cmd(cmd::ID_SENT_Import_BIL, L"导入（Bil）"),
        Cmd(cmd::ID_SENT_IMPORT_TMX, L"导入（TMX）"),
        Cmd(cmd::ID_SENT_OUTPUT_TXT, L"导出（TXT）"),
        Cmd(cmd::ID_SENT_OUTPUT_TMX, L"导出（TMX）")}},
    {3, L"知识库", L"词库", {
        Cmd(cmd::ID_DICT_IMPORT, L"导入（TXT）"),
        Cmd(cmd::ID_DICT_IMPORT_USER, L"导入（USR）"),
        Cmd(cmd::ID_DICT_IMPORT_TMX, L"导入（TMX）"),
        Cmd(cmd::ID_DICT_OUTPUT_TXT, L"导出（TXT）"),
        Cmd(cmd::ID_DICT_OUTPUT_TMX, L"导出（TMX）")}},
    {4, L"术语表", L"用户术语表", {
        Cmd(cmd::ID_TERM_NEW, L"新建"),
        Cmd(cmd::ID_TERM_SELECT, L"选用"),
        Cmd(cmd::ID_TERM_EDIT, L"编辑")}},
    {4, L"术语表", L"项目术语表", {
        Cmd(cmd::ID_TERM_NEW, L"新建"),
        Cmd(cmd::ID_TERM_SELECT, L"选用"),
        Cmd(cmd::ID_TERM_EDIT, L"编辑")}},
    {5, L"设置", L"预翻译", {
        Check(cmd::IDC_PRETRANS_AUNIT, L"单词直通"),
        Check(cmd::IDC_PRETRANS_LOCALTM, L"本地TM"),
        Check(cmd::IDC_PRETRANS_CLOUDS, L"云翻译"),
        Cmd(cmd::ID_PRETRANS_SETTING, L"预翻译设置")}},
    {5, L"设置", L"云翻译", {
        Check(cmd::IDC_CHECK_TRAFFIC, L"赠送流量"),
        Check(cmd::ID_CLOUD_AUTO, L"自选API"),
        Check(cmd::IDC_CHECK_F2, L"企业版F2"),
        Sep(),
        Cmd(cmd::ID_TRANSCLOUD_RECORD, L"云翻译记录"),
        Cmd(cmd::ID_CLOUD_APIS_PRICES, L"云翻译价格"),
        Cmd(cmd::ID_TRANSCLOUD_RECHARGE, L"云翻译充值"),
        Cmd(cmd::ID_TRANSCLOUD_SET, L"云翻译配置"),
        Cmd(cmd::ID_RECHARGE_QUERY, L"云充值记录")}},
    {5, L"设置", L"高级功能", {
        Check(cmd::IDC_CHECK_F2_TERM, L"F2术语一致"),
        Check(cmd::ID_CHECK_TERM_NEW, L"新术语"),
        Check(cmd::ID_CLOUD_NEWWORDS, L"新词云译")}},
    {5, L"设置", L"AI智能体", {
        Check(cmd::ID_CHECK_AGI_TERM, L"AGI术语一致"),
        Check(cmd::ID_CHECK_TERM_NEW_AGI, L"AGI新术语")}},
    {5, L"设置", L"译文区", {
        Check(cmd::ID_INPUT_PROMPT, L"英文智能输入提示"),
        Check(cmd::IDC_CHECK_VELUMIR_CHNINPUT, L"澄澜中文输入法"),
        Sep(),
        Box(cmd::ID_COMBO_FONTSIZE_DEFAULT1, L"默认字号", 20),
        Cmd(cmd::ID_VELUMIR_CHINESE_INPUT, L"澄澜输入法设置")}},
    {5, L"设置", L"交互区", {
        Box(cmd::ID_COMBO_FONTSIZE_DEFAULT2, L"字体高度", 20)}},
    {5, L"设置", L"断句", {
        Check(cmd::ID_SENT_END_SWITCH, L"自定义断句"),
        Check(cmd::ID_SENT_END_NO_SWITCH, L"非断句符"),
        Check(cmd::ID_CHECK_PARAGRAPH, L"段落断句"),
        Cmd(cmd::ID_SENT_END, L"自定义断句符(&E)"),
        Cmd(cmd::ID_SENT_END_NO, L"非断句符设置(&N)")}},
    {5, L"设置", L"翻译记忆", {
        Check(cmd::ID_MATCH_TM, L"TM"),
        Check(cmd::ID_MATCH_TMPLUS, L"TM+"),
        Check(cmd::ID_MATCH_TMPLUSPLUS, L"VU++"),
        Check(cmd::ID_MATCH_ONLY100, L"只显示100%")}},
    {6, L"帮助", L"本软件", {
        Cmd(cmd::ID_APP_ABOUT, L"关于本软件"),
        Cmd(cmd::IDD_SHORTCUT_LIST, L"快捷键列表(&S)")}},
    {6, L"帮助", L"帮助", {
        Cmd(cmd::ID_HELP_CHM, L"使用说明书"),
        Cmd(cmd::ID_VIDEO_ABC, L"5分针快速入门视频")}},
};

}  // namespace

// The panels are a namespace-scope vector, filled while this file's statics are initialised and
// not on first use. A static initialiser in another source file must not call this, because the
// order between files is not fixed and the vector might still be unbuilt. An id does not identify
// a single element: ID_TERM_NEW, for one, stands in both panels of category 4.
const std::vector<RibbonPanelSpec>& RibbonPanels() { return kRibbonPanels; }

namespace {

// The classic menu bar, menu by menu.
const std::vector<CommandItem> kClassicMenu = {
    Sub(L"文件(&F)", {
      Cmd(cmd::ID_FILE_NEW, L"新建(&N)", L"Ctrl+N"),
      Cmd(cmd::ID_FILE_OPEN, L"打开(&O)...", L"Ctrl+O"),
      Cmd(cmd::ID_FILE_SAVE_TITLE, L"保存(&S)", L"Ctrl+S"),
      Cmd(cmd::ID_FILE_SAVE_AS_60, L"另存为(&A)..."),
      Sep(),
      Cmd(cmd::ID_FILE_MRU_FILE1, L"最近的文件"),
      Sep(),
      Cmd(cmd::ID_APP_EXIT, L"退出(&X)"),
      Cmd(cmd::ID_FILE_SAVE_60, L"保存项目文件")}),
    Sub(L"项目(&P)", {
      Cmd(cmd::ID_PROJECT_CREAT, L"创建/查看项目(&C)"),
      Sep(),
      Cmd(cmd::ID_ORI_STASTATIC, L"原文统计分析(&S)"),
      Cmd(cmd::ID_ORI_TERMS_PICKUP, L"术语提取加工(&G)"),
      Cmd(cmd::ID_BIL_PRETRANS, L"双语预先翻译(&P)"),
      Sep(),
      Cmd(cmd::ID_LANGUAGE_ORI, L"查看原文(&O)"),
      Cmd(cmd::ID_LANGUAGE_BIL, L"双语翻译(&B)"),
      Cmd(cmd::ID_LANGUAGE_TAR, L"查看译文(&T)"),
      Sep(),
      Cmd(cmd::ID_FILE_OUTPUT_TAR, L"导出译文(&D)"),
      Cmd(cmd::ID_BIL_FORMAT_TRANSFORM, L"双语格式变换(&F)")}),
    Sub(L"编辑(&E)", {
      Cmd(cmd::ID_EDIT_UNDO, L"撤消(&U)", L"Ctrl+Z"),
      Sep(),
      Cmd(cmd::ID_EDIT_CUT, L"剪切(&T)", L"Ctrl+X"),
      Cmd(cmd::ID_EDIT_COPY, L"复制(&C)", L"Ctrl+C"),
      Cmd(cmd::ID_EDIT_COPY_SOURCE, L"复制原文"),
      Cmd(cmd::ID_EDIT_COPY_TARGET, L"复制译文"),
      Cmd(cmd::ID_EDIT_PASTE, L"粘贴(&P)", L"Ctrl+V"),
      Cmd(cmd::ID_EDIT_PASTE_SPECIAL, L"选择性粘贴(&S)..."),
      Cmd(cmd::ID_EDIT_SELECT_ALL, L"全选(&L)", L"Ctrl+A"),
      Sep(),
      Sub(L"字体", {
        Check(cmd::ID_CHAR_BOLD, L"粗体(&B)", L"Ctrl+B"),
        Check(cmd::ID_CHAR_ITALIC, L"斜体(&I)", L"Ctrl+I"),
        Check(cmd::ID_CHAR_UNDERLINE, L"下划线(&U)", L"Ctrl+U"),
        Check(cmd::ID_CHAR_SUPERSCRIPT, L"上标(&SO)", L"Ctrl+Shift+Oemplus"),
        Check(cmd::ID_CHAR_SUBSCRIPT, L"下标(&O)", L"Ctrl+Oemplus"),
        Check(cmd::ID_CHAR_HIGHLIGHT, L"标黄(&H)", L"Shift+H"),
        Check(cmd::ID_CHAR_COLOR, L"红色(&R)", L"Shift+R")}),
      Sub(L"段落", {
        Check(cmd::ID_PARA_LEFT, L"左对齐(&L)", L"Ctrl+Shift+L"),
        Check(cmd::ID_PARA_CENTER, L"居中(&C)", L"Ctrl+Shift+C"),
        Check(cmd::ID_PARA_RIGHT, L"右对齐(&R)", L"Ctrl+Shift+R")}),
      Sep(),
      Cmd(cmd::ID_EDIT_FIND, L"查找(&F)...", L"Ctrl+F"),
      Cmd(cmd::ID_EDIT_REPEAT, L"查找下一个(&I)", L"F3"),
      Cmd(cmd::ID_EDIT_REPLACE, L"替换(&E)", L"Ctrl+H"),
      Sep(),
      Cmd(cmd::ID_EDIT_MARK, L"标记"),
      Cmd(cmd::ID_EDIT_DEMARK, L"取消标记"),
      Cmd(cmd::ID_EDIT_MARK_FINDUP, L"上一个标记"),
      Cmd(cmd::ID_EDIT_MARK_FINDDOWN, L"下一个标记"),
      Sep(),
      Cmd(cmd::ID_OLE_EDIT_LINKS, L"链接(&K)..."),
      Cmd(cmd::ID_OLE_EDIT_PROPERTIES, L"对象属性\\tAlt+Enter(&R)"),
      Cmd(cmd::ID_OLE_VERB_FIRST, L"<<此处显示 OLE 谓词>>")}),
    Sub(L"视图(&V)", {
      Check(cmd::ID_VIEW_INTERPART, L"交互翻译区"),
      Check(cmd::ID_BIL_TABLE, L"表格视图(&G)"),
      Check(cmd::ID_VIEW_STATUS_BAR, L"状态栏(&S)"),
      Check(cmd::ID_VIEW_WORD_MODE, L"Word环境(&W)"),
      Check(cmd::ID_VIEW_WORD_TOOLBARS, L"Word工具栏(&T)"),
      Sub(L"应用程序外观(&A)", {
        Check(cmd::ID_VIEW_APPLOOK_OFF_2007_SILVER, L"Office 2007 (Silver)(&S)"),
        Check(cmd::ID_VIEW_APPLOOK_OFF_2007_BLUE, L"Office 2007 (Blue)(&B)"),
        Check(cmd::ID_VIEW_APPLOOK_OFF_2007_AQUA, L"Office 2007 (Aqua)(&A)"),
        Check(cmd::ID_VIEW_APPLOOK_WIN_XP, L"Windows XP(&W)")})}),
    Sub(L"翻译(&T)", {
      Cmd(cmd::ID_TRANS_ASENT, L"翻译当前句(&D)", L"Ctrl+D"),
      Cmd(cmd::ID_TRANS_ASENT_PLUS, L"增加内容(&M)", L"Ctrl+M"),
      Cmd(cmd::ID_TRANS_OK, L"确认当前句(&K)", L"Ctrl+K"),
      Cmd(cmd::ID_TRANS_OKGONEXT, L"确认并继续(&Enter)", L"Ctrl+Enter"),
      Cmd(cmd::ID_TRANS_GONEXT, L"翻译下一句(&L)", L"Ctrl+L"),
      Sep(),
      Cmd(cmd::ID_TMPP_MATCH, L"VU++匹配翻译当前句"),
      Cmd(cmd::ID_TMPP_DIFFSHOW, L"智能匹配显示"),
      Sep(),
      Cmd(cmd::ID_BIL_PRETRANS, L"全文预翻译"),
      Sep(),
      Check(cmd::ID_TRANS_CHECKSTATE, L"校对状态"),
      Sep(),
      Cmd(cmd::IDC_TRANSCLOUD, L"云翻译当前句"),
      Cmd(cmd::ID_TRANSCLOUD_CURRENT_REVERSE, L"云翻译当前句（反向）"),
      Sub(L"云翻译当前句（其它参考）", {
        Cmd(cmd::ID_TRANSCLOUD_REF_EN, L"英文"),
        Cmd(cmd::ID_TRANSCLOUD_REF_CN, L"中文"),
        Cmd(cmd::ID_TRANSCLOUD_REF_JP, L"日文"),
        Cmd(cmd::ID_TRANSCLOUD_REF_KR, L"韩文"),
        Cmd(cmd::ID_TRANSCLOUD_REF_DE, L"德文"),
        Cmd(cmd::ID_TRANSCLOUD_REF_FR, L"法文"),
        Cmd(cmd::ID_TRANSCLOUD_REF_SP, L"西文"),
        Cmd(cmd::ID_TRANSCLOUD_REF_IT, L"意文"),
        Cmd(cmd::ID_TRANSCLOUD_CURRENT_RU, L"俄文")})}),
    Sub(L"审校", {
      Cmd(cmd::ID_QA_ASENT, L"审校当前句(&J)", L"Alt+J"),
      Cmd(cmd::ID_QA_OK, L"确认当前句(&K)", L"Alt+K"),
      Cmd(cmd::ID_QA_OKGONEXT, L"确认并下一句(&Enter)", L"Alt+Enter"),
      Cmd(cmd::ID_QA_GONEXT, L"审校下一句(&L)", L"Alt+L")}),
    Sub(L"知识库(&L)", {
      Cmd(cmd::ID_LIB_NEW, L"新建知识库(&N)"),
      Cmd(cmd::ID_LIB_SELECT, L"选用知识库(&S)"),
      Sep(),
      Sub(L"导入(&W)", {
        Cmd(cmd::ID_DICT_IMPORT, L"导入标准词条"),
        Cmd(cmd::ID_DICT_IMPORT_USER, L"导入用户词库"),
        Cmd(cmd::ID_DICT_IMPORT_TMX, L"导入TMX词库"),
        Sep(),
        Cmd(cmd::ID_SENT_Import, L"导入TXT句库(&S)..."),
        Cmd(cmd::ID_SENT_Import_BIL, L"导入BIL句库(&B)..."),
        Cmd(cmd::ID_SENT_IMPORT_TMX, L"导入TMX语料库(&T)...")}),
      Sub(L"导出(&C)", {
        Cmd(cmd::ID_DICT_OUTPUT_TXT, L"导出为纯文本词库(&S)"),
        Cmd(cmd::ID_DICT_OUTPUT_TMX, L"导出为TMX词库(&T)"),
        Sep(),
        Cmd(cmd::ID_SENT_OUTPUT_TMX, L"导出为TMX句库(&M)"),
        Cmd(cmd::ID_SENT_OUTPUT_TXT, L"导出为纯文本句库(&X)")}),
      Sep(),
      Sub(L"查看知识库(&V)", {
        Cmd(cmd::ID_DICT_CHECK, L"查看词库(&D)"),
        Cmd(cmd::ID_SENTLIB_CHECK, L"查看句库(&S)"),
        Cmd(cmd::ID_LIB_SHOW, L"知识库信息")})}),
    Sub(L"术语表(&G)", {
      Cmd(cmd::ID_TERM_NEW, L"新建(&N)"),
      Cmd(cmd::ID_TERM_SELECT, L"选用(&S)"),
      Cmd(cmd::ID_TERM_EDIT_CLASSIC, L"编辑(&E)"),
      Sep(),
      Sub(L"项目术语表", {
        Cmd(cmd::ID_PROJECT_TERM_ADD, L"新增"),
        Cmd(cmd::ID_PROJECT_TERM_MODIFY, L"修改"),
        Cmd(cmd::ID_PROJECT_TERM_DELETE, L"删除"),
        Cmd(cmd::ID_PROJECT_TERM_SAVE_AS, L"另存为..."),
        Sep(),
        Cmd(cmd::ID_PROJECT_TERM_COPY_SOURCE, L"复制原文"),
        Cmd(cmd::ID_PROJECT_TERM_COPY_TARGET, L"复制译文"),
        Cmd(cmd::ID_PROJECT_TERM_COPY_PREFERRED, L"复制译文(首选)")}),
      Cmd(cmd::ID_TERM_DEFINE, L"定义术语")}),
    Sub(L"工具(&A)", {
      Cmd(cmd::ID_SENTLIB_WORD, L"句库单词(&D)", L"F9"),
      Cmd(cmd::ID_SENTLIB_SENT_MATCH, L"匹配例句(&P)", L"F10"),
      Cmd(cmd::ID_TOOL_MATCH_SHOW, L"智能匹配显示(&I)", L"F12")}),
    Sub(L"设置(&S)", {
      Cmd(cmd::ID_SENT_END_CLASSIC, L"自定义断句符(&E)"),
      Cmd(cmd::ID_SENT_END_NO_CLASSIC, L"非断句符设置(&N)"),
      Sep(),
      Cmd(cmd::ID_QC_OPTIONS, L"QC设置(&Q)"),
      Sep(),
      Cmd(cmd::ID_TABLE_SETTING, L"表格翻译设置(&B)"),
      Sep(),
      Sub(L"云翻译开关", {
        Check(cmd::ID_CLOUD_AUTO, L"自动翻译"),
        Check(cmd::IDC_CHECK_F2, L"F2云翻译"),
        Check(cmd::IDC_CHECK_F2_TERM, L"F2术语一致")}),
      Cmd(cmd::ID_TRANSCLOUD_SET, L"云翻译账户配置(&C)"),
      Cmd(cmd::ID_TRANSCLOUD_RECHARGE, L"云翻译账户充值(&R)"),
      Sep(),
      Sub(L"TM匹配设置", {
        Check(cmd::ID_MATCH_TM, L"TM"),
        Check(cmd::ID_MATCH_TMPLUS, L"TM+"),
        Check(cmd::ID_MATCH_TMPLUSPLUS, L"VU++"),
        Check(cmd::ID_MATCH_ONLY100, L"只显示100%")}),
      Cmd(cmd::ID_PRETRANS_SETTING, L"预翻译设置"),
      Sub(L"译文区设置", {
        Check(cmd::ID_INPUT_PROMPT, L"启用英文智能输入提示"),
        Check(cmd::IDC_CHECK_VELUMIR_CHNINPUT, L"启用中文智能输入法"),
        Cmd(cmd::ID_VELUMIR_CHINESE_INPUT, L"澄澜智能输入法设置"),
        Check(cmd::ID_CURSENT_FONTSIZE_8, L"默认字号 > 8"),
        Check(cmd::ID_CURSENT_FONTSIZE_10, L"默认字号 > 10"),
        Check(cmd::ID_CURSENT_FONTSIZE_12, L"默认字号 > 12"),
        Check(cmd::ID_CURSENT_FONTSIZE_14, L"默认字号 > 14"),
        Check(cmd::ID_CURSENT_FONTSIZE_16, L"默认字号 > 16"),
        Check(cmd::ID_CURSENT_FONTSIZE_18, L"默认字号 > 18"),
        Check(cmd::ID_CURSENT_FONTSIZE_22, L"默认字号 > 22"),
        Check(cmd::ID_CURSENT_FONTSIZE_26, L"默认字号 > 26")}),
      Sub(L"交互区设置", {
        Check(cmd::ID_INTERPART_FONTSIZE_5, L"字体高度 > 5"),
        Check(cmd::ID_INTERPART_FONTSIZE_6, L"字体高度 > 6"),
        Check(cmd::ID_INTERPART_FONTSIZE_7, L"字体高度 > 7"),
        Check(cmd::ID_INTERPART_FONTSIZE_8, L"字体高度 > 8"),
        Check(cmd::ID_INTERPART_FONTSIZE_9, L"字体高度 > 9"),
        Check(cmd::ID_INTERPART_FONTSIZE_10, L"字体高度 > 10"),
        Check(cmd::ID_INTERPART_FONTSIZE_12, L"字体高度 > 12"),
        Check(cmd::ID_INTERPART_FONTSIZE_14, L"字体高度 > 14"),
        Check(cmd::ID_INTERPART_FONTSIZE_16, L"字体高度 > 16"),
        Check(cmd::ID_INTERPART_FONTSIZE_18, L"字体高度 > 18"),
        Check(cmd::ID_INTERPART_FONTSIZE_20, L"字体高度 > 20"),
        Check(cmd::ID_INTERPART_FONTSIZE_22, L"字体高度 > 22")}),
      Sub(L"工具栏", {
        Check(cmd::ID_CHECK_QATOOLBAR, L"显示/隐藏快速访问工具栏")})}),
    Sub(L"帮助(&H)", {
      Cmd(cmd::ID_APP_ABOUT, L"关于 Velumir(&A)..."),
      Cmd(cmd::IDD_SHORTCUT_LIST, L"快捷键列表(&S)"),
      Cmd(cmd::ID_HELP_CHM, L"使用说明书"),
      Cmd(cmd::ID_HELP_QUICK_START, L"五分钟快速入门")})
};

}  // namespace

// Filled during static initialisation, with the same limit on early callers as RibbonPanels.
// CommandText searches this table first, so a caption here wins over the ribbon's caption for the
// same id. The key texts in its rows are only a fallback, since KeysOf puts the accelerator table
// before them.
const std::vector<CommandItem>& ClassicMenu() { return kClassicMenu; }

// Lists the same six file commands in the same order as QuickAccessDefaults, but with captions.
// The two lists are written out separately, so a command added here does not appear there.
// CommandText reaches these captions only after the classic menu: for ID_FILE_SAVE_60 it finds
// 保存项目文件 there before it would see 保存项目(&P) here.
const std::vector<CommandItem>& ApplicationMenu() {
  static const std::vector<CommandItem> menu = {
      Cmd(cmd::ID_FILE_NEW, L"新建(&N)"),         Cmd(cmd::ID_FILE_OPEN, L"打开(&O)"),
      Cmd(cmd::ID_FILE_SAVE_TITLE, L"保存(&S)"),  Cmd(cmd::ID_FILE_SAVE_AS_60, L"另存为(&A)..."),
      Cmd(cmd::ID_FILE_SAVE_60, L"保存项目(&P)"), Cmd(cmd::ID_FILE_OUTPUT_TAR, L"导出译文(&T)")};
  return menu;
}

// The style entry has id 0 because it only opens its submenu. Collect leaves the 0 out but still
// goes into the submenu, so the four look commands are gathered. They stand in the classic view
// menu too, and CommandText gives the captions from there, for example Windows XP(&W) and not
// Windows XP.
const std::vector<CommandItem>& TabSideItems() {
  static const std::vector<CommandItem> items = {
      Cmd(cmd::IDC_STATIC_LOGIN, L"软件用户登录"),
      Cmd(0, L"样式")
          .WithMenu({Check(cmd::ID_VIEW_APPLOOK_OFF_2007_BLUE, L"Office 2007 (蓝色样式)"),
                     Check(cmd::ID_VIEW_APPLOOK_OFF_2007_SILVER, L"Office 2007 (银色样式)"),
                     Check(cmd::ID_VIEW_APPLOOK_OFF_2007_AQUA, L"Office 2007 (水绿样式)"),
                     Check(cmd::ID_VIEW_APPLOOK_WIN_XP, L"Windows XP")})};
  return items;
}

// Each bar is a title and its buttons in order, as bare ids; captions have to come from elsewhere,
// such as CommandText. A 0 is a place without a command, as after the two combo ids of the first
// bar, and AllTableCommands skips it. Those combo ids are the _CLASSIC ones, separate from the
// ribbon's, and the views' list carries both pairs.
const std::vector<ToolBarSpec>& ClassicToolBars() {
  static const std::vector<ToolBarSpec> bars = {
      {L"标准",
       {cmd::ID_COMBO_FONTNAME_CLASSIC, cmd::ID_COMBO_FONTSIZE_CLASSIC, 0, cmd::ID_CHAR_BOLD,
        cmd::ID_CHAR_ITALIC, cmd::ID_CHAR_UNDERLINE, cmd::ID_PARA_LEFT, cmd::ID_PARA_CENTER,
        cmd::ID_PARA_RIGHT, cmd::ID_CHAR_HIGHLIGHT, cmd::ID_CHAR_COLOR, cmd::ID_CHAR_SUPERSCRIPT,
        cmd::ID_CHAR_SUBSCRIPT, cmd::ID_CHAR_STRIKEOUT, cmd::ID_EDIT_MARK, cmd::ID_EDIT_DEMARK,
        cmd::ID_EDIT_MARK_FINDDOWN, cmd::ID_EDIT_MARK_FINDUP}},
      {L"翻译",
       {cmd::ID_TRANS_ASENT, cmd::ID_TRANS_ASENT_PLUS, cmd::ID_TRANS_OK, cmd::ID_TRANS_OKGONEXT,
        cmd::ID_TRANS_GONEXT, cmd::ID_BIL_TABLE, cmd::ID_TRANS_BUTTON_21, cmd::ID_TRANS_CHECKSTATE,
        cmd::IDC_TRANSCLOUD, cmd::ID_VELUMIR_CHINESE_INPUT}},
      {L"文件",
       {cmd::ID_FILE_NEW, cmd::ID_FILE_OPEN_PROJECT, cmd::ID_FILE_OPEN, cmd::ID_FILE_SAVE_TITLE,
        cmd::ID_FILE_SAVE_60, cmd::ID_FILE_OUTPUT_TAR}},
      {L"语言", {cmd::ID_LANGUAGE_ORI, cmd::ID_LANGUAGE_BIL, cmd::ID_LANGUAGE_TAR}},
  };
  return bars;
}

// Each row joins a modifier (0 for none), a key, the id to run and the text shown for it. The text
// is not worked out from the key, so the two must be changed together or menus will name the wrong
// key. A key text in a menu row, such as Ctrl+Z for ID_EDIT_UNDO, does not make an accelerator
// here.
const std::vector<Accelerator>& Accelerators() {
  // No pair of modifier and key appears twice, and no id does either. J, K, L and Enter are used
  // with both Ctrl and Alt, so only the modifier tells the translation command from the review
  // one. A second row for an id would never be found by FindAccelerator, which stops at the first.
  static const std::vector<Accelerator> keys = {
      {kCtrl, 'J', cmd::ID_TRANS_ASENT, L"Ctrl+J"},
      {kCtrl, 'M', cmd::ID_TRANS_ASENT_PLUS, L"Ctrl+M"},
      {kCtrl, 'K', cmd::ID_TRANS_OK, L"Ctrl+K"},
      {kCtrl, 'L', cmd::ID_TRANS_GONEXT, L"Ctrl+L"},
      {kCtrl, kKeyEnter, cmd::ID_TRANS_OKGONEXT, L"Ctrl+Enter"},
      // The review menu's keys.
      {kAlt, 'J', cmd::ID_QA_ASENT, L"Alt+J"},
      {kAlt, 'K', cmd::ID_QA_OK, L"Alt+K"},
      {kAlt, kKeyEnter, cmd::ID_QA_OKGONEXT, L"Alt+Enter"},
      {kAlt, 'L', cmd::ID_QA_GONEXT, L"Alt+L"},
      // The file keys the menus show and the shortcut list names: new, open, save.
      {kCtrl, 'N', cmd::ID_FILE_NEW, L"Ctrl+N"},
      {kCtrl, 'O', cmd::ID_FILE_OPEN, L"Ctrl+O"},
      {kCtrl, 'S', cmd::ID_FILE_SAVE_TITLE, L"Ctrl+S"},
      // Find, find next and replace; the tools menu.
      {kCtrl, 'F', cmd::ID_EDIT_FIND, L"Ctrl+F"},
      {0, FunctionKey(3), cmd::ID_EDIT_REPEAT, L"F3"},
      {kCtrl, 'H', cmd::ID_EDIT_REPLACE, L"Ctrl+H"},
      {0, FunctionKey(9), cmd::ID_SENTLIB_WORD, L"F9"},
      {0, FunctionKey(10), cmd::ID_SENTLIB_SENT_MATCH, L"F10"},
      {0, FunctionKey(12), cmd::ID_TOOL_MATCH_SHOW, L"F12"}};
  return keys;
}

// Goes from a command to its key by a plain scan of the rows. The pointer leads into the static
// table, so it stays valid for the whole run and must not be freed. Null is an ordinary answer and
// means that the command has no row in the table.
const Accelerator* FindAccelerator(int id) {
  for (const auto& key : Accelerators()) {
    if (key.id == id) return &key;
  }
  return nullptr;
}

// The accelerator table wins over the keys written in the menu row, and the flag says which of the
// two was used. For ID_TRANS_ASENT the classic menu row says Ctrl+D and the table Ctrl+J, so the
// result is Ctrl+J with true. ID_EDIT_UNDO has no accelerator, so its row's own Ctrl+Z comes back
// with false.
MenuKeys KeysOf(const CommandItem& item) {
  if (const Accelerator* key = FindAccelerator(item.id)) return {std::wstring(key->text), true};
  return {item.keys, false};
}

// Thirteen choices, held as text. The steps are uneven: by 2 up to 18, by 4 up to 26, then wider.
// The next larger size therefore has to be taken from the list by position and cannot be worked
// out by adding a fixed step.
const std::vector<std::wstring>& RibbonFontSizes() {
  static const std::vector<std::wstring> sizes = {L"6",  L"8",  L"10", L"12", L"14", L"16", L"18",
                                                  L"22", L"26", L"32", L"42", L"56", L"68"};
  return sizes;
}

// The ribbon's list without 8 and 14, so positions differ between the two: 12 is at index 3 there
// and at index 2 here. Carry the text from one box to the other, never the selected index.
const std::vector<std::wstring>& ClassicFontSizes() {
  static const std::vector<std::wstring> sizes = {L"6",  L"10", L"12", L"16", L"18", L"22",
                                                  L"26", L"32", L"42", L"56", L"68"};
  return sizes;
}

// Steps of ten from 60 to 100, then 101 as one more entry above 100. The values are text, and as
// text 100 sorts before 60, so convert them to numbers before comparing.
const std::vector<std::wstring>& MatchRates() {
  static const std::vector<std::wstring> rates = {L"60", L"70", L"80", L"90", L"100", L"101"};
  return rates;
}

// The same twelve heights, in the same order, as the ID_INTERPART_FONTSIZE_ rows of the classic
// menu, where each has its own id. A height added here gets no menu row by itself, nor the other
// way round. The list has 5, 7, 9 and 20, which neither of the two font size lists above contains.
const std::vector<std::wstring>& InteractiveFontSizes() {
  static const std::vector<std::wstring> sizes = {L"5",  L"6",  L"7",  L"8",  L"9",  L"10",
                                                  L"12", L"14", L"16", L"18", L"20", L"22"};
  return sizes;
}

// Chooses the quick access ids for a ribbon category, matched by its exact name. 开始 has two sets
// of five, and afterToggle picks between them. 翻译 gets the six file defaults whatever afterToggle
// says. Any other name, an unknown one included, gives an empty list, and then keep carries the
// only difference: it is true for 设置 with afterToggle false, and false otherwise.
std::vector<int> QuickAccessCommands(std::wstring_view category, bool afterToggle, bool* keep) {
  // Written before any branch, so the caller's flag never holds an old value on return. keep may
  // be null, but such a caller cannot tell the two kinds of empty list apart.
  if (keep) *keep = false;
  if (category == L"开始") {
    // The sets share their first three ids and differ in the last two: ID_TRANSCLOUD_CURRENT and
    // ID_QA_CURRENT after a toggle, IDC_TRANSCLOUD and ID_QA_ASENT otherwise. Code that looks for
    // one of these commands in the list has to expect either id.
    return afterToggle
               ? std::vector<int>{cmd::ID_PROJECT_CREAT, cmd::ID_TRANS_ASENT, cmd::ID_TRANS_OK,
                                  cmd::ID_TRANSCLOUD_CURRENT, cmd::ID_QA_CURRENT}
               : std::vector<int>{cmd::ID_PROJECT_CREAT, cmd::ID_TRANS_ASENT, cmd::ID_TRANS_OK,
                                  cmd::IDC_TRANSCLOUD, cmd::ID_QA_ASENT};
  }
  if (category == L"翻译") return QuickAccessDefaults();
  // The list stays empty here too. For 设置, afterToggle false gives an empty list and true in keep,
  // while afterToggle true gives an empty list and false.
  if (category == L"设置" && !afterToggle && keep) *keep = true;
  return {};
}

// QuickAccessCommands returns a copy of this list for 翻译, so a caller that changes its result does
// not touch the defaults. The ids match ApplicationMenu one for one; edit both if they are to stay
// alike.
const std::vector<int>& QuickAccessDefaults() {
  static const std::vector<int> ids = {cmd::ID_FILE_NEW,        cmd::ID_FILE_OPEN,
                                       cmd::ID_FILE_SAVE_TITLE, cmd::ID_FILE_SAVE_AS_60,
                                       cmd::ID_FILE_SAVE_60,    cmd::ID_FILE_OUTPUT_TAR};
  return ids;
}

// AwaitsHandler searches this by halves, so the ids must stand in ascending order of their numeric
// values, which the names do not show. Put a new id at its numeric place and not simply at the
// end. None of these names stands in the document's or the views' list, so take an id out here
// when it is added to one of those.
const std::vector<int>& CommandsAwaitingHandlers() {
  static const std::vector<int> ids = {
      cmd::ID_DICT_OUTPUT_TXT,
      cmd::ID_SENT_OUTPUT_TXT,
      cmd::ID_SENT_OUTPUT_TMX,
      cmd::ID_TERM_NEW,
      cmd::ID_TERM_EDIT_CLASSIC,
      cmd::ID_TOOL_MATCH_SHOW,
      cmd::ID_DICT_OUTPUT_TMX,
      cmd::ID_SENT_END_NO_CLASSIC,
      cmd::ID_SENT_END_NO,
      cmd::ID_TRANSCLOUD_CURRENT_REVERSE,
      cmd::ID_TRANSCLOUD_CURRENT_RU,
      cmd::ID_TERM_EDIT,
      cmd::ID_VIDEO_ABC,
      cmd::ID_HELP_QUICK_START,
      cmd::ID_TRANSCLOUD_REF_TAR_PU,
      cmd::ID_TRANSCLOUD_REF_TAR_TR,
      cmd::ID_TRANSCLOUD_REF_TAR_AR,
      cmd::ID_PROJECT_PROGRESS,
      cmd::ID_BUTTON_APILIST,
      cmd::ID_OLE_EDIT_LINKS,
      cmd::ID_OLE_EDIT_PROPERTIES,
      cmd::ID_OLE_VERB_FIRST,
  };
  return ids;
}

// Turns one character format and one paragraph format into a number per button, ten pairs in a
// fixed order. Nine of them are 1 or 0. The colour button can also be -1, so its value must not be
// read as a plain truth value, where -1 would count as on.
std::vector<FormatButtonState> FormatButtonStates(const rt::CharFormat& format,
                                                  const rt::ParaFormat& paragraph) {
  auto on = [](bool b) { return b ? 1 : 0; };
  // Stays -1 for an explicit colour other than pure red, which fits neither of the button's two
  // known states.
  int color = -1;
  // The automatic flag is tested first and wins over the stored colour. A format with the flag set
  // and 255, 0, 0 in its colour field gives 0. Without the flag the same colour gives 1, and 254,
  // 0, 0 gives -1.
  if (format.Is(rt::cf::AutoColor)) {
    color = 0;
  } else if (format.color == rt::Rgb(255, 0, 0)) {
    color = 1;
  }
  // At most one of the three alignment entries is 1, and an alignment other than left, centre or
  // right leaves them all at 0. Highlight is the reverse of its flag: it is on whenever the
  // background is not automatic, whatever its colour.
  return {{cmd::ID_CHAR_BOLD, on(format.Is(rt::cf::Bold))},
          {cmd::ID_CHAR_ITALIC, on(format.Is(rt::cf::Italic))},
          {cmd::ID_CHAR_UNDERLINE, on(format.Is(rt::cf::Underline))},
          {cmd::ID_PARA_LEFT, on(paragraph.alignment == rt::Align::Left)},
          {cmd::ID_PARA_CENTER, on(paragraph.alignment == rt::Align::Center)},
          {cmd::ID_PARA_RIGHT, on(paragraph.alignment == rt::Align::Right)},
          {cmd::ID_CHAR_HIGHLIGHT, on(!format.Is(rt::cf::AutoBackColor))},
          {cmd::ID_CHAR_COLOR, color},
          {cmd::ID_CHAR_SUPERSCRIPT, on(format.Is(rt::cf::Superscript))},
          {cmd::ID_CHAR_SUBSCRIPT, on(format.Is(rt::cf::Subscript))}};
}

namespace {

// Sorted: ServedByDocument looks ids up by halves.
const std::vector<int> kDocumentTableCommands = {
    cmd::IDC_PRETRANS_LOCALTM,
    cmd::IDC_PRETRANS_CLOUDS,
    cmd::IDC_PRETRANS_AUNIT,
    cmd::IDC_TRANSCLOUD,
    cmd::ID_TRANS_ASENT_PLUS,
    cmd::ID_TRANS_ASENT,
    cmd::ID_TRANS_OK,
    cmd::ID_TRANS_GONEXT,
    cmd::ID_LANGUAGE_TAR,
    cmd::ID_LANGUAGE_ORI,
    cmd::ID_LANGUAGE_BIL,
    cmd::ID_TRANS_OKGONEXT,
    cmd::ID_ORI_STASTATIC,
    cmd::ID_ORI_TERMS_PICKUP,
    cmd::ID_BIL_PRETRANS,
    cmd::ID_BIL_FORMAT_TRANSFORM,
    cmd::ID_DICT_IMPORT,
    cmd::ID_DICT_IMPORT_USER,
    cmd::ID_DICT_CHECK,
    cmd::ID_SENT_Import,
    cmd::ID_SENT_Import_BIL,
    cmd::ID_SENT_IMPORT_TMX,
    cmd::ID_SENTLIB_CHECK,
    cmd::ID_LIB_SELECT,
    cmd::ID_TERM_SELECT,
    cmd::ID_SENTLIB_WORD,
    cmd::ID_QC_OPTIONS,
    cmd::ID_FILE_OPEN_PROJECT,
    cmd::ID_FILE_SAVE_AS_60,
    cmd::ID_FILE_SAVE_60,
    cmd::ID_LIB_NEW,
    cmd::ID_DICT_IMPORT_TMX,
    cmd::ID_TRANS_BUTTON_21,
    cmd::ID_FILE_SAVE_TITLE,
    cmd::ID_SENT_END_CLASSIC,
    cmd::ID_LIB_SHOW,
    cmd::ID_FILE_OUTPUT_TAR,
    cmd::ID_SENTLIB_SENT_MATCH,
    cmd::ID_SENT_END,
    cmd::ID_TRANS_PARAGRAPH,
    cmd::ID_TRANSCLOUD_REF_EN,
    cmd::ID_TRANSCLOUD_REF_JP,
    cmd::ID_TRANSCLOUD_REF_CN,
    cmd::ID_TRANSCLOUD_REF_KR,
    cmd::ID_TRANSCLOUD_REF_DE,
    cmd::ID_TRANSCLOUD_REF_FR,
    cmd::ID_TRANSCLOUD_REF_SP,
    cmd::ID_TRANSCLOUD_REF_IT,
    cmd::ID_TRANSCLOUD_REF,
    cmd::ID_BIL_TRANS_BLOCK,
    cmd::ID_TRANSCLOUD_REVERSE,
    cmd::ID_COMBO_MATCHFACTOR,
    cmd::ID_MATCH_ONLY100,
    cmd::ID_TRANSCLOUD_REF_RU,
    cmd::ID_MATCH_TM,
    cmd::ID_MATCH_TMPLUSPLUS,
    cmd::ID_TMPP_DIFFSHOW,
    cmd::ID_TMPP_MATCH,
    cmd::ID_CLOUD_CHATGPT,
    cmd::ID_MATCH_TMPLUS,
    cmd::ID_START_BIL,
    cmd::ID_START_TABLE,
    cmd::ID_TRANSCLOUD_REF_TAR_EN,
    cmd::ID_TRANSCLOUD_REF_TAR_CN,
    cmd::ID_TRANSCLOUD_REF_TAR_KR,
    cmd::ID_TRANSCLOUD_REF_TAR_JP,
    cmd::ID_TRANSCLOUD_REF_TAR_DE,
    cmd::ID_TRANSCLOUD_REF_TAR_FR,
    cmd::ID_TRANSCLOUD_REF_TAR_SP,
    cmd::ID_TRANSCLOUD_REF_TAR_IT,
    cmd::ID_TRANSCLOUD_REF_TAR_RU,
    cmd::ID_TRANSCLOUD_REF_TAR,
    cmd::ID_CHECK_PARAGRAPH,
    cmd::ID_BN_SOURCE,
    cmd::ID_BN_TARGET,
    cmd::ID_SENT_END_SWITCH,
    cmd::ID_SENT_END_NO_SWITCH,
    cmd::ID_FILE_OPEN_START,
    cmd::ID_CLOUD_NEWWORDS,
    cmd::ID_START_TRANS,
    cmd::ID_PROJECT_CREAT,
    cmd::ID_PROJECT_DIR,
    cmd::ID_PROJECT_INFO,
    cmd::ID_PROJECT_TERM,
    cmd::ID_TRANS_ASENT_COMP,
    cmd::ID_TRANSCLOUD,
    cmd::ID_TRANS_WORD_ADJUST,
    cmd::ID_TRANS_WORD_TERM,
    cmd::ID_TRANS_WORDS_FAST,
    cmd::ID_CHECK_AGI_TERM,
    cmd::ID_CHECK_TERM_NEW_AGI,
    cmd::ID_CHECK_TERM_NEW,
    cmd::ID_QA_ASENT,
    cmd::ID_QA_GONEXT,
    cmd::ID_QA_OK,
    cmd::ID_QA_OKGONEXT,
    cmd::ID_QA_ALLSENTS,
    cmd::ID_QA_ALLSENTS_REPORT,
    cmd::ID_EDIT_COPY_SOURCE,
    cmd::ID_EDIT_COPY_TARGET,
    cmd::ID_FILE_NEW,
    cmd::ID_FILE_OPEN,
};

}  // namespace

// The list is filled during static initialisation of this file, so neither this nor
// ServedByDocument may be called from a static initialiser in another file.
const std::vector<int>& DocumentTableCommands() { return kDocumentTableCommands; }

// Looks only at the list and does not ask a document whether the command can run now. For about a
// hundred entries the search takes some seven comparisons. That works only while the ids ascend by
// value: an id placed out of order could be missed although it is in the list.
bool ServedByDocument(int id) {
  const auto& ids = DocumentTableCommands();
  return std::binary_search(ids.begin(), ids.end(), id);
}

// No name here is also in the document's list: ID_EDIT_COPY is here, while ID_EDIT_COPY_SOURCE and
// ID_EDIT_COPY_TARGET are there. IDC_CHECK_F2 is among the commands AddCloudCommands registers as
// well. The required order is again ascending id value, whatever the grouping of the names
// suggests.
const std::vector<int>& ViewTableCommands() {
  static const std::vector<int> ids = {
      cmd::IDC_CHECK_F2,
      cmd::ID_COMBO_FONTNAME_CLASSIC,
      cmd::ID_COMBO_FONTSIZE_CLASSIC,
      cmd::ID_CHAR_BOLD,
      cmd::ID_CHAR_ITALIC,
      cmd::ID_PARA_LEFT,
      cmd::ID_PARA_CENTER,
      cmd::ID_PARA_RIGHT,
      cmd::ID_CHAR_UNDERLINE,
      cmd::ID_CHAR_HIGHLIGHT,
      cmd::ID_CHAR_COLOR,
      cmd::ID_CHAR_STRIKEOUT,
      cmd::ID_CHAR_SUPERSCRIPT,
      cmd::ID_CHAR_SUBSCRIPT,
      cmd::ID_COMBO_FONTNAME,
      cmd::ID_COMBO_FONTSIZE,
      cmd::ID_EDIT_DEMARK,
      cmd::ID_EDIT_MARK_FINDUP,
      cmd::ID_EDIT_MARK_FINDDOWN,
      cmd::ID_EDIT_MARK,
      cmd::ID_EDIT_DEMARK_ALL,
      cmd::ID_EDIT_MARK_MODIFIED_YESALL,
      cmd::ID_EDIT_MARK_MODIFIED_NOALL,
      cmd::ID_EDIT_MARK_MODIFIED_YES,
      cmd::ID_EDIT_MARK_MODIFIED_NO,
      cmd::ID_EDIT_MARK_MODIFIED_NEXT,
      cmd::ID_EDIT_COPY,
      cmd::ID_EDIT_CUT,
      cmd::ID_EDIT_FIND,
      cmd::ID_EDIT_PASTE,
      cmd::ID_EDIT_PASTE_SPECIAL,
      cmd::ID_EDIT_REPEAT,
      cmd::ID_EDIT_REPLACE,
      cmd::ID_EDIT_SELECT_ALL,
      cmd::ID_EDIT_UNDO,
  };
  return ids;
}

// Works like ServedByDocument, but on the views' list. An id in neither list, such as
// ID_APP_ABOUT, gives false from both.
bool ServedByViews(int id) {
  const auto& ids = ViewTableCommands();
  return std::binary_search(ids.begin(), ids.end(), id);
}

// False means only that the id is not in the awaiting list, not that some target serves it:
// ID_APP_ABOUT is in none of the three lists.
bool AwaitsHandler(int id) {
  const auto& ids = CommandsAwaitingHandlers();
  return std::binary_search(ids.begin(), ids.end(), id);
}

namespace {

// Adds the ids of a whole item tree to the set, parents as well as children, so a drop-down button
// with a command of its own counts too. The recursion ends at items whose own list is empty. The
// set drops repeats, so one set can be passed along for table after table.
void Collect(const std::vector<CommandItem>& items, std::set<int>& ids) {
  for (const auto& item : items) {
    // An id of 0 stands for no command and is left out, but the items below such an entry are
    // still visited.
    if (item.id != 0) ids.insert(item.id);
    Collect(item.items, ids);
  }
}

// Searches depth first and tests an item before its children, so the outer caption wins. In the
// ribbon a drop-down with ID_EDIT_CUT is captioned 编辑 and its first entry, with the same id, 剪切; a
// search there gives 编辑. The text is written only on success, so a caller can try several tables
// with one variable.
bool FindText(const std::vector<CommandItem>& items, int id, std::wstring& text) {
  for (const auto& item : items) {
    // A matching id without a caption does not end the search, because an entry below it or a
    // later item may carry the caption for the same id.
    if (item.id == id && !item.text.empty()) {
      text = item.text;
      return true;
    }
    if (FindText(item.items, id, text)) return true;
  }
  return false;
}

}  // namespace

// Returns the ids of the layout tables in ascending order, each once: ID_TRANSCLOUD_SET stands in
// several ribbon panels and in the classic menu and comes out a single time. The quick access,
// document, view and awaiting lists are not walked, so an id found only there is missing from the
// result. The list is built anew on every call, so keep it where it is needed repeatedly.
std::vector<int> AllTableCommands() {
  std::set<int> ids;
  for (const auto& panel : RibbonPanels()) Collect(panel.elements, ids);
  Collect(ApplicationMenu(), ids);
  Collect(TabSideItems(), ids);
  Collect(ClassicMenu(), ids);
  for (const auto& bar : ClassicToolBars()) {
    for (int id : bar.buttons) {
      // Toolbars are flat id lists that do not pass through Collect, so their 0 entries have to be
      // dropped here.
      if (id != 0) ids.insert(id);
    }
  }
  for (const auto& key : Accelerators()) ids.insert(key.id);
  // The braces select the vector's range constructor, since set iterators do not convert to int,
  // and the result takes over the set's ascending order.
  return {ids.begin(), ids.end()};
}

// Tries the tables in a fixed order with the ribbon last. For ID_EDIT_CUT the classic menu answers
// 剪切(&T), so the ribbon's drop-down caption 编辑 is not reached. ID_TRANS_PARAGRAPH is captioned
// only in the ribbon and gives 翻译当前段. The caption comes back as written, with its & mark, which a
// caller showing it outside a menu has to strip.
std::wstring CommandText(int id) {
  std::wstring text;
  if (FindText(ClassicMenu(), id, text) || FindText(ApplicationMenu(), id, text) ||
      FindText(TabSideItems(), id, text)) {
    return text;
  }
  // Panels are searched in table order, so the first caption wins. ID_CLOUD_APIS_PRICES is 引擎价格表
  // in a panel of category 1 and 云翻译价格 in one of category 5; the result is 引擎价格表.
  for (const auto& panel : RibbonPanels()) {
    if (FindText(panel.elements, id, text)) return text;
  }
  // An empty result covers both an id that is in none of the searched tables and one that stands
  // there without a caption. Toolbars are not searched, so ID_FILE_OPEN_PROJECT, a button of the
  // third bar, ends here.
  return {};
}

}  // namespace app
