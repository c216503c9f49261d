#include "app/CommandTables.h"

#include <algorithm>
#include <set>

namespace app {

const std::vector<std::wstring>& RibbonCategoryNames() {
  static const std::vector<std::wstring> names = {L"开始", L"翻译", L"项目", L"知识库",
                                                  L"术语表", L"设置", L"帮助"};
  return names;
}

const std::vector<RibbonPanelSpec>& RibbonPanels() {
  static const std::vector<RibbonPanelSpec> panels = {
      {0, L"开始", L"文件", {
          Large(33277, L""),
          Large(32940, L""),
          Large(57600, L"")}},
      {0, L"开始", L"快速翻译", {
          Large(33253, L"源语"),
          Cmd(33282, L"全文预译"),
          Large(33257, L"目标语")}},
      {0, L"开始", L"双语", {
          Large(33163, L"上下"),
          Large(32805, L"系统"),
          Large(33164, L"表格")}},
      {0, L"开始", L"译文", {
          Label(),
          Large(32959, L"")}},
      {0, L"开始", L"云引擎", {
          Large(33009, L"配置").WithMenu({
            Cmd(33702, L"云翻译列表："),
            Sep(),
            Cmd(33290, L"澄澜F1"),
            Cmd(33288, L"墨川远帆"),
            Cmd(33286, L"小牛"),
            Cmd(33287, L"Google"),
            Cmd(33289, L"DeepL"),
            Cmd(33284, L"ChatGPT3.5"),
            Cmd(33285, L"ChatGPT4.0"),
            Cmd(33283, L"DeepSeek"),
            Cmd(33280, L"豆包"),
            Cmd(33291, L"澄澜GAI"),
            Sep(),
            Cmd(33160, L"引擎价格表"),
            Cmd(33009, L"引擎配置"),
            Sep(),
            Cmd(33161, L"赠送流量（澄澜）"),
            Cmd(33026, L"流量充值（所有引擎）"),
            Cmd(33162, L"企业版F2（澄澜流量包年）")})}},
      {0, L"开始", L"界面", {
          Large(33259, L""),
          Large(33260, L"")}},
      {1, L"翻译", L"段落", {
          Cmd(32823, L"左对齐"),
          Cmd(32824, L"居中"),
          Cmd(32825, L"右对齐")}},
      {1, L"翻译", L"字体&格式", {
          Group({
            Cmd(32821, L""),
            Cmd(32822, L""),
            Cmd(32826, L""),
            Cmd(32923, L""),
            Cmd(33007, L""),
            Cmd(33008, L"")}),
          Group({
            Cmd(32827, L"")}),
          Group({
            Cmd(32828, L"")}),
          FontBox(33031, L"", 116),
          Box(33032, L"", 46)}},
      {1, L"翻译", L"编辑", {
          Cmd(57635, L"编辑").WithMenu({
            Cmd(57635, L"剪切"),
            Cmd(57634, L"复制"),
            Cmd(57637, L"粘贴")}),
          Cmd(57636, L"查找").WithMenu({
            Cmd(57636, L"查找"),
            Cmd(57641, L"替换")}),
          Cmd(33096, L"标记").WithMenu({
            Cmd(33096, L"标记"),
            Cmd(33093, L"上一个"),
            Cmd(33094, L"下一个"),
            Cmd(33092, L"取消"),
            Cmd(33319, L"全部取消")})}},
      {1, L"翻译", L"句子翻译", {
          Group({
            Cmd(32792, L""),
            Cmd(32784, L""),
            Cmd(32795, L""),
            Cmd(32817, L""),
            Cmd(32797, L"")}),
          Group({
            Cmd(32811, L"")}),
          Group({
            Cmd(33130, L"")}),
          Large(33311, L"翻译").WithMenu({
            Cmd(33046, L"翻译当前段"),
            Cmd(33062, L"连续预译"),
            Cmd(32834, L"全文翻译"),
            Sep(),
            Sep(),
            Cmd(33044, L"断句符"),
            Cmd(33045, L"非断句符"),
            Cmd(33249, L"段落断句"),
            Sep(),
            Cmd(33099, L"预翻译设置")})}},
      {1, L"翻译", L"云翻译", {
          Group({
            Cmd(33315, L"").WithMenu({
              Cmd(1203, L"云翻译（正向）"),
              Cmd(33073, L"云翻译（反向回译）"),
              Cmd(33061, L"云翻译原文（其它参考）").WithMenu({
                Cmd(33052, L"英文"),
                Cmd(33054, L"中文"),
                Cmd(33053, L"日文"),
                Cmd(33055, L"韩文"),
                Cmd(33056, L"德文"),
                Cmd(33057, L"法文"),
                Cmd(33058, L"西文"),
                Cmd(33059, L"意文"),
                Cmd(33086, L"俄文"),
                Cmd(0, L"萄文"),
                Cmd(0, L"土文"),
                Cmd(0, L"阿文")}),
              Cmd(33226, L"云翻译译文（其它参考）").WithMenu({
                Cmd(33214, L"英文"),
                Cmd(33215, L"中文"),
                Cmd(33219, L"日文"),
                Cmd(33216, L"韩文"),
                Cmd(33220, L"德文"),
                Cmd(33221, L"法文"),
                Cmd(33222, L"西文"),
                Cmd(33223, L"意文"),
                Cmd(33225, L"俄文"),
                Cmd(33227, L"萄文"),
                Cmd(33228, L"土文"),
                Cmd(33229, L"阿文")}),
              Sep(),
              Cmd(33101, L"云翻译开关"),
              Cmd(33281, L"云翻译新词"),
              Cmd(33009, L"云翻译引擎配置"),
              Cmd(33122, L"ChatGPT"),
              Sep()})}),
          Group({
            Cmd(33009, L"").WithMenu({
              Cmd(33702, L"引擎API列表："),
              Sep(),
              Cmd(33241, L"澄澜F1"),
              Cmd(33244, L"墨川远帆"),
              Cmd(33243, L"小牛"),
              Cmd(33242, L"Google"),
              Cmd(33247, L"DeepL"),
              Cmd(33245, L"ChatGPT 3.5"),
              Cmd(33246, L"ChatGPT 4.0"),
              Cmd(33240, L"DeepSeek"),
              Cmd(33238, L"豆包"),
              Cmd(33239, L"澄澜GAI"),
              Sep(),
              Cmd(32935, L"引擎价格表"),
              Cmd(33009, L"引擎配置"),
              Sep(),
              Cmd(33161, L"赠送流量（澄澜）"),
              Cmd(33026, L"账户充值（所有引擎)"),
              Cmd(33162, L"企业版F2（澄澜流量包年）")})})}},
      {1, L"翻译", L"匹配翻译", {
          Group({
            Cmd(33120, L""),
            Cmd(32858, L""),
            Cmd(32968, L"")}),
          Group({
            Cmd(33119, L""),
            Box(33074, L"", 30)})}},
      {1, L"翻译", L"审校", {
          Group({
            Cmd(33601, L""),
            Cmd(33603, L""),
            Cmd(33604, L""),
            Cmd(33602, L"")}),
          Group({
            Cmd(33320, L"")}),
          Group({
            Check(32921, L"确认时QC")}),
          Group({
            Cmd(32915, L"").WithMenu({
              Cmd(33617, L"下一处"),
              Sep(),
              Cmd(33615, L"接受修订"),
              Cmd(33616, L"拒绝修订"),
              Sep(),
              Cmd(33612, L"全部接受"),
              Cmd(33613, L"全部拒绝")})}),
          Cmd(33601, L"审校").WithMenu({
            Cmd(33601, L"审校当前句"),
            Cmd(33602, L"审校下一句"),
            Cmd(33605, L"全文QA"),
            Cmd(33606, L"全文QA报告"),
            Sep(),
            Cmd(32865, L"QA选项"),
            Check(32921, L"确认时QC")})}},
      {1, L"翻译", L"交互", {
          Cmd(33322, L"编辑词条"),
          Cmd(33324, L"快速组词"),
          Cmd(33323, L"定义术语")}},
      {1, L"翻译", L"工具", {
          Check(33751, L"译文区"),
          Check(33752, L"交互区"),
          Check(33279, L"快速工具栏")}},
      {2, L"项目", L"文件夹", {
          Large(33295, L"项目")}},
      {2, L"项目", L"操作", {
          Cmd(33292, L"创建"),
          Cmd(32833, L"术语"),
          Cmd(32831, L"统计"),
          Sep()}},
      {2, L"项目", L"文件", {
          Large(32804, L"原文"),
          Large(32805, L"双语"),
          Large(32802, L"译文")}},
      {2, L"项目", L"查看", {
          Cmd(33296, L"项目信息"),
          Cmd(33297, L"项目进度"),
          Cmd(33298, L"项目术语")}},
      {3, L"知识库", L"操作", {
          Cmd(32896, L"新建"),
          Cmd(32853, L"选用"),
          Cmd(32956, L"查看").WithMenu({
            Cmd(32843, L"词库"),
            Cmd(32852, L"句库"),
            Cmd(32956, L"知识库信息")})}},
      {3, L"知识库", L"句库", {
          Cmd(32845, L"导入（TXT）"),
          Cmd(32846, L"导入（Bil）"),
          Cmd(32848, L"导入（TMX）"),
          Cmd(32850, L"导出（TXT）"),
          Cmd(32851, L"导出（TMX）")}},
      {3, L"知识库", L"词库", {
          Cmd(32839, L"导入（TXT）"),
          Cmd(32840, L"导入（USR）"),
          Cmd(32910, L"导入（TMX）"),
          Cmd(32842, L"导出（TXT）"),
          Cmd(32905, L"导出（TMX）")}},
      {4, L"术语表", L"用户术语表", {
          Cmd(32854, L"新建"),
          Cmd(32855, L"选用"),
          Cmd(33082, L"编辑")}},
      {4, L"术语表", L"项目术语表", {
          Cmd(32854, L"新建"),
          Cmd(32855, L"选用"),
          Cmd(33082, L"编辑")}},
      {5, L"设置", L"预翻译", {
          Check(1070, L"单词直通"),
          Check(1067, L"本地TM"),
          Check(1069, L"云翻译"),
          Cmd(33099, L"预翻译设置")}},
      {5, L"设置", L"云翻译", {
          Check(33231, L"赠送流量"),
          Check(33101, L"自选API"),
          Check(1213, L"企业版F2"),
          Sep(),
          Cmd(1018, L"云翻译记录"),
          Cmd(32935, L"云翻译价格"),
          Cmd(33026, L"云翻译充值"),
          Cmd(33009, L"云翻译配置"),
          Cmd(32945, L"云充值记录")}},
      {5, L"设置", L"高级功能", {
          Check(33134, L"F2术语一致"),
          Check(33385, L"新术语"),
          Check(33281, L"新词云译")}},
      {5, L"设置", L"AI智能体", {
          Check(33334, L"AGI术语一致"),
          Check(33335, L"AGI新术语")}},
      {5, L"设置", L"译文区", {
          Check(33131, L"英文智能输入提示"),
          Check(1214, L"澄澜中文输入法"),
          Sep(),
          Box(33083, L"默认字号", 20),
          Cmd(33130, L"澄澜输入法设置")}},
      {5, L"设置", L"交互区", {
          Box(33084, L"字体高度", 20)}},
      {5, L"设置", L"断句", {
          Check(33275, L"自定义断句"),
          Check(33276, L"非断句符"),
          Check(33249, L"段落断句"),
          Cmd(33044, L"自定义断句符(&E)"),
          Cmd(33045, L"非断句符设置(&N)")}},
      {5, L"设置", L"翻译记忆", {
          Check(33103, L"TM"),
          Check(33124, L"TM+"),
          Check(33104, L"VU++"),
          Check(33085, L"只显示100%")}},
      {6, L"帮助", L"本软件", {
          Cmd(57664, L"关于本软件"),
          Cmd(13116, L"快捷键列表(&S)")}},
      {6, L"帮助", L"帮助", {
          Cmd(33121, L"使用说明书"),
          Cmd(33139, L"5分针快速入门视频")}},
  };
  return panels;
}

const std::vector<CommandItem>& ClassicMenu() {
  static const std::vector<CommandItem> menu = {
      Sub(L"文件(&F)", {
        Cmd(57600, L"新建(&N)", L"Ctrl+N"),
        Cmd(57601, L"打开(&O)...", L"Ctrl+O"),
        Cmd(32940, L"保存(&S)", L"Ctrl+S"),
        Cmd(32869, L"另存为(&A)..."),
        Sep(),
        Cmd(57616, L"最近的文件"),
        Sep(),
        Cmd(57665, L"退出(&X)"),
        Cmd(32870, L"保存项目文件")}),
      Sub(L"项目(&P)", {
        Cmd(33292, L"创建/查看项目(&C)"),
        Sep(),
        Cmd(32831, L"原文统计分析(&S)"),
        Cmd(32833, L"术语提取加工(&G)"),
        Cmd(32834, L"双语预先翻译(&P)"),
        Sep(),
        Cmd(32804, L"查看原文(&O)"),
        Cmd(32805, L"双语翻译(&B)"),
        Cmd(32802, L"查看译文(&T)"),
        Sep(),
        Cmd(32959, L"导出译文(&D)"),
        Cmd(32836, L"双语格式变换(&F)")}),
      Sub(L"编辑(&E)", {
        Cmd(57643, L"撤消(&U)", L"Ctrl+Z"),
        Sep(),
        Cmd(57635, L"剪切(&T)", L"Ctrl+X"),
        Cmd(57634, L"复制(&C)", L"Ctrl+C"),
        Cmd(33900, L"复制原文"),
        Cmd(33901, L"复制译文"),
        Cmd(57637, L"粘贴(&P)", L"Ctrl+V"),
        Cmd(57639, L"选择性粘贴(&S)..."),
        Cmd(57642, L"全选(&L)", L"Ctrl+A"),
        Sep(),
        Sub(L"字体", {
          Check(32821, L"粗体(&B)", L"Ctrl+B"),
          Check(32822, L"斜体(&I)", L"Ctrl+I"),
          Check(32826, L"下划线(&U)", L"Ctrl+U"),
          Check(33007, L"上标(&SO)", L"Ctrl+Shift+Oemplus"),
          Check(33008, L"下标(&O)", L"Ctrl+Oemplus"),
          Check(32827, L"标黄(&H)", L"Shift+H"),
          Check(32828, L"红色(&R)", L"Shift+R")}),
        Sub(L"段落", {
          Check(32823, L"左对齐(&L)", L"Ctrl+Shift+L"),
          Check(32824, L"居中(&C)", L"Ctrl+Shift+C"),
          Check(32825, L"右对齐(&R)", L"Ctrl+Shift+R")}),
        Sep(),
        Cmd(57636, L"查找(&F)...", L"Ctrl+F"),
        Cmd(57640, L"查找下一个(&I)", L"F3"),
        Cmd(57641, L"替换(&E)", L"Ctrl+H"),
        Sep(),
        Cmd(33096, L"标记"),
        Cmd(33092, L"取消标记"),
        Cmd(33093, L"上一个标记"),
        Cmd(33094, L"下一个标记"),
        Sep(),
        Cmd(57857, L"链接(&K)..."),
        Cmd(57860, L"对象属性\\tAlt+Enter(&R)"),
        Cmd(57888, L"<<此处显示 OLE 谓词>>")}),
      Sub(L"视图(&V)", {
        Check(32941, L"交互翻译区"),
        Check(32811, L"表格视图(&G)"),
        Check(59393, L"状态栏(&S)"),
        Check(32925, L"Word环境(&W)"),
        Check(32927, L"Word工具栏(&T)"),
        Sub(L"应用程序外观(&A)", {
          Check(217, L"Office 2007 (Silver)(&S)"),
          Check(215, L"Office 2007 (Blue)(&B)"),
          Check(218, L"Office 2007 (Aqua)(&A)"),
          Check(207, L"Windows XP(&W)")})}),
      Sub(L"翻译(&T)", {
        Cmd(32792, L"翻译当前句(&D)", L"Ctrl+D"),
        Cmd(32784, L"增加内容(&M)", L"Ctrl+M"),
        Cmd(32795, L"确认当前句(&K)", L"Ctrl+K"),
        Cmd(32817, L"确认并继续(&Enter)", L"Ctrl+Enter"),
        Cmd(32797, L"翻译下一句(&L)", L"Ctrl+L"),
        Sep(),
        Cmd(33120, L"VU++匹配翻译当前句"),
        Cmd(33119, L"智能匹配显示"),
        Sep(),
        Cmd(32834, L"全文预翻译"),
        Sep(),
        Check(32915, L"校对状态"),
        Sep(),
        Cmd(1203, L"云翻译当前句"),
        Cmd(33050, L"云翻译当前句（反向）"),
        Sub(L"云翻译当前句（其它参考）", {
          Cmd(33052, L"英文"),
          Cmd(33054, L"中文"),
          Cmd(33053, L"日文"),
          Cmd(33055, L"韩文"),
          Cmd(33056, L"德文"),
          Cmd(33057, L"法文"),
          Cmd(33058, L"西文"),
          Cmd(33059, L"意文"),
          Cmd(33060, L"俄文")})}),
      Sub(L"审校", {
        Cmd(33601, L"审校当前句(&J)", L"Alt+J"),
        Cmd(33603, L"确认当前句(&K)", L"Alt+K"),
        Cmd(33604, L"确认并下一句(&Enter)", L"Alt+Enter"),
        Cmd(33602, L"审校下一句(&L)", L"Alt+L")}),
      Sub(L"知识库(&L)", {
        Cmd(32896, L"新建知识库(&N)"),
        Cmd(32853, L"选用知识库(&S)"),
        Sep(),
        Sub(L"导入(&W)", {
          Cmd(32839, L"导入标准词条"),
          Cmd(32840, L"导入用户词库"),
          Cmd(32910, L"导入TMX词库"),
          Sep(),
          Cmd(32845, L"导入TXT句库(&S)..."),
          Cmd(32846, L"导入BIL句库(&B)..."),
          Cmd(32848, L"导入TMX语料库(&T)...")}),
        Sub(L"导出(&C)", {
          Cmd(32842, L"导出为纯文本词库(&S)"),
          Cmd(32905, L"导出为TMX词库(&T)"),
          Sep(),
          Cmd(32851, L"导出为TMX句库(&M)"),
          Cmd(32850, L"导出为纯文本句库(&X)")}),
        Sep(),
        Sub(L"查看知识库(&V)", {
          Cmd(32843, L"查看词库(&D)"),
          Cmd(32852, L"查看句库(&S)"),
          Cmd(32956, L"知识库信息")})}),
      Sub(L"术语表(&G)", {
        Cmd(32854, L"新建(&N)"),
        Cmd(32855, L"选用(&S)"),
        Cmd(32856, L"编辑(&E)"),
        Sep(),
        Sub(L"项目术语表", {
          Cmd(32979, L"新增"),
          Cmd(32981, L"修改"),
          Cmd(32980, L"删除"),
          Cmd(32972, L"另存为..."),
          Sep(),
          Cmd(33337, L"复制原文"),
          Cmd(33338, L"复制译文"),
          Cmd(33340, L"复制译文(首选)")}),
        Cmd(1045, L"定义术语")}),
      Sub(L"工具(&A)", {
        Cmd(32858, L"句库单词(&D)", L"F9"),
        Cmd(32968, L"匹配例句(&P)", L"F10"),
        Cmd(32861, L"智能匹配显示(&I)", L"F12")}),
      Sub(L"设置(&S)", {
        Cmd(32946, L"自定义断句符(&E)"),
        Cmd(32947, L"非断句符设置(&N)"),
        Sep(),
        Cmd(32865, L"QC设置(&Q)"),
        Sep(),
        Cmd(32922, L"表格翻译设置(&B)"),
        Sep(),
        Sub(L"云翻译开关", {
          Check(33101, L"自动翻译"),
          Check(1213, L"F2云翻译"),
          Check(33134, L"F2术语一致")}),
        Cmd(33009, L"云翻译账户配置(&C)"),
        Cmd(33026, L"云翻译账户充值(&R)"),
        Sep(),
        Sub(L"TM匹配设置", {
          Check(33103, L"TM"),
          Check(33124, L"TM+"),
          Check(33104, L"VU++"),
          Check(33085, L"只显示100%")}),
        Cmd(33099, L"预翻译设置"),
        Sub(L"译文区设置", {
          Check(33131, L"启用英文智能输入提示"),
          Check(1214, L"启用中文智能输入法"),
          Cmd(33130, L"澄澜智能输入法设置"),
          Check(33169, L"默认字号 > 8"),
          Check(33170, L"默认字号 > 10"),
          Check(33171, L"默认字号 > 12"),
          Check(33172, L"默认字号 > 14"),
          Check(33173, L"默认字号 > 16"),
          Check(33174, L"默认字号 > 18"),
          Check(33175, L"默认字号 > 22"),
          Check(33191, L"默认字号 > 26")}),
        Sub(L"交互区设置", {
          Check(33190, L"字体高度 > 5"),
          Check(33176, L"字体高度 > 6"),
          Check(33188, L"字体高度 > 7"),
          Check(33177, L"字体高度 > 8"),
          Check(33178, L"字体高度 > 9"),
          Check(33179, L"字体高度 > 10"),
          Check(33181, L"字体高度 > 12"),
          Check(33182, L"字体高度 > 14"),
          Check(33183, L"字体高度 > 16"),
          Check(33184, L"字体高度 > 18"),
          Check(33185, L"字体高度 > 20"),
          Check(33192, L"字体高度 > 22")}),
        Sub(L"工具栏", {
          Check(33279, L"显示/隐藏快速访问工具栏")})}),
      Sub(L"帮助(&H)", {
        Cmd(57664, L"关于 Velumir(&A)..."),
        Cmd(13116, L"快捷键列表(&S)"),
        Cmd(33121, L"使用说明书"),
        Cmd(33168, L"五分钟快速入门")})
  };
  return menu;
}

const std::vector<CommandItem>& ApplicationMenu() {
  static const std::vector<CommandItem> menu = {
      Cmd(57600, L"新建(&N)"),      Cmd(57601, L"打开(&O)"),   Cmd(32940, L"保存(&S)"),
      Cmd(32869, L"另存为(&A)..."), Cmd(32870, L"保存项目(&P)"), Cmd(32959, L"导出译文(&T)")};
  return menu;
}

const std::vector<CommandItem>& TabSideItems() {
  static const std::vector<CommandItem> items = {
      Cmd(33097, L"软件用户登录"),
      Cmd(0, L"样式").WithMenu({Check(215, L"Office 2007 (蓝色样式)"),
                                 Check(217, L"Office 2007 (银色样式)"),
                                 Check(218, L"Office 2007 (水绿样式)"), Check(207, L"Windows XP")})};
  return items;
}

const std::vector<ToolBarSpec>& ClassicToolBars() {
  static const std::vector<ToolBarSpec> bars = {
      {L"标准",
       {32819, 32820, 0, 32821, 32822, 32826, 32823, 32824, 32825, 32827, 32828, 33007, 33008,
        32923, 33096, 33092, 33094, 33093}},
      {L"翻译", {32792, 32784, 32795, 32817, 32797, 32811, 32921, 32915, 1203, 33130}},
      {L"文件", {57600, 32867, 57601, 32940, 32870, 32959}},
      {L"语言", {32804, 32805, 32802}},
  };
  return bars;
}

const std::vector<Accelerator>& Accelerators() {
  static const std::vector<Accelerator> keys = {
      {kCtrl, 'J', 32792, L"Ctrl+J"},        {kCtrl, 'M', 32784, L"Ctrl+M"},
      {kCtrl, 'K', 32795, L"Ctrl+K"},        {kCtrl, 'L', 32797, L"Ctrl+L"},
      {kCtrl, kKeyEnter, 32817, L"Ctrl+Enter"},
      // The review menu's keys.
      {kAlt, 'J', 33601, L"Alt+J"},          {kAlt, 'K', 33603, L"Alt+K"},
      {kAlt, kKeyEnter, 33604, L"Alt+Enter"}, {kAlt, 'L', 33602, L"Alt+L"},
      // The file keys the menus show and the shortcut list names: new, open, save.
      {kCtrl, 'N', 57600, L"Ctrl+N"},        {kCtrl, 'O', 57601, L"Ctrl+O"},
      {kCtrl, 'S', 32940, L"Ctrl+S"},
      // Find, find next and replace; the tools menu.
      {kCtrl, 'F', 57636, L"Ctrl+F"},        {0, FunctionKey(3), 57640, L"F3"},
      {kCtrl, 'H', 57641, L"Ctrl+H"},        {0, FunctionKey(9), 32858, L"F9"},
      {0, FunctionKey(10), 32968, L"F10"},   {0, FunctionKey(12), 32861, L"F12"}};
  return keys;
}

const Accelerator* FindAccelerator(int id) {
  for (const auto& key : Accelerators()) {
    if (key.id == id) return &key;
  }
  return nullptr;
}

MenuKeys KeysOf(const CommandItem& item) {
  if (const Accelerator* key = FindAccelerator(item.id)) return {std::wstring(key->text), true};
  return {item.keys, false};
}

const std::vector<std::wstring>& RibbonFontSizes() {
  static const std::vector<std::wstring> sizes = {L"6",  L"8",  L"10", L"12", L"14", L"16", L"18",
                                                  L"22", L"26", L"32", L"42", L"56", L"68"};
  return sizes;
}

const std::vector<std::wstring>& ClassicFontSizes() {
  static const std::vector<std::wstring> sizes = {L"6",  L"10", L"12", L"16", L"18", L"22",
                                                  L"26", L"32", L"42", L"56", L"68"};
  return sizes;
}

const std::vector<std::wstring>& MatchRates() {
  static const std::vector<std::wstring> rates = {L"60", L"70", L"80", L"90", L"100", L"101"};
  return rates;
}

const std::vector<std::wstring>& InteractiveFontSizes() {
  static const std::vector<std::wstring> sizes = {L"5",  L"6",  L"7",  L"8",  L"9",  L"10",
                                                  L"12", L"14", L"16", L"18", L"20", L"22"};
  return sizes;
}

std::vector<int> QuickAccessCommands(std::wstring_view category, bool afterToggle, bool* keep) {
  if (keep) *keep = false;
  if (category == L"开始") {
    return afterToggle ? std::vector<int>{33292, 32792, 32795, 33312, 33314}
                       : std::vector<int>{33292, 32792, 32795, 1203, 33601};
  }
  if (category == L"翻译") return QuickAccessDefaults();
  if (category == L"设置" && !afterToggle && keep) *keep = true;
  return {};
}

const std::vector<int>& QuickAccessDefaults() {
  static const std::vector<int> ids = {57600, 57601, 32940, 32869, 32870, 32959};
  return ids;
}

const std::vector<int>& CommandsAwaitingHandlers() {
  static const std::vector<int> ids = {
      32842, 32850, 32851, 32854, 32856, 32861, 32905,
      32947, 33045, 33050, 33060, 33082, 33139, 33168, 33227, 33228, 33229,
      33297, 33702, 57857, 57860, 57888,
  };
  return ids;
}

std::vector<FormatButtonState> FormatButtonStates(const rt::CharFormat& format,
                                                  const rt::ParaFormat& paragraph) {
  auto on = [](bool b) { return b ? 1 : 0; };
  int color = -1;
  if (format.Is(rt::cf::AutoColor)) {
    color = 0;
  } else if (format.color == rt::Rgb(255, 0, 0)) {
    color = 1;
  }
  return {{32821, on(format.Is(rt::cf::Bold))},
          {32822, on(format.Is(rt::cf::Italic))},
          {32826, on(format.Is(rt::cf::Underline))},
          {32823, on(paragraph.alignment == rt::Align::Left)},
          {32824, on(paragraph.alignment == rt::Align::Center)},
          {32825, on(paragraph.alignment == rt::Align::Right)},
          {32827, on(!format.Is(rt::cf::AutoBackColor))},
          {32828, color},
          {33007, on(format.Is(rt::cf::Superscript))},
          {33008, on(format.Is(rt::cf::Subscript))}};
}

const std::vector<int>& DocumentTableCommands() {
  static const std::vector<int> ids = {
      1067, 1069, 1070, 1203, 32784, 32792, 32795, 32797, 32802, 32804,
      32805, 32817, 32831, 32833, 32834, 32836, 32839, 32840, 32843, 32845, 32846,
      32848, 32852, 32853, 32855, 32858, 32865, 32867, 32869, 32870, 32896, 32910,
      32921, 32940, 32946, 32956, 32959, 32968, 33044, 33046, 33052, 33053,
      33054, 33055, 33056, 33057, 33058, 33059, 33061, 33062, 33073, 33074,
      33085, 33086, 33103, 33104, 33119, 33120, 33122, 33124, 33163, 33164,
      33214, 33215, 33216, 33219, 33220, 33221, 33222, 33223, 33225, 33226,
      33249, 33253, 33257, 33275, 33276, 33277, 33281, 33282, 33292, 33295,
      33296, 33298, 33311, 33315, 33322, 33323, 33324, 33334, 33335, 33385,
      33601, 33602, 33603, 33604, 33605, 33606, 33900, 33901, 57600, 57601,
  };
  return ids;
}

bool ServedByDocument(int id) {
  const auto& ids = DocumentTableCommands();
  return std::binary_search(ids.begin(), ids.end(), id);
}

const std::vector<int>& ViewTableCommands() {
  static const std::vector<int> ids = {
      1213, 32819, 32820, 32821, 32822, 32823, 32824, 32825, 32826, 32827,
      32828, 32923, 33007, 33008, 33031, 33032, 33092, 33093, 33094, 33096,
      33319, 33612, 33613, 33615, 33616, 33617, 57634, 57635, 57636, 57637,
      57639, 57640, 57641, 57642, 57643,
  };
  return ids;
}

bool ServedByViews(int id) {
  const auto& ids = ViewTableCommands();
  return std::binary_search(ids.begin(), ids.end(), id);
}

bool AwaitsHandler(int id) {
  const auto& ids = CommandsAwaitingHandlers();
  return std::binary_search(ids.begin(), ids.end(), id);
}

namespace {

void Collect(const std::vector<CommandItem>& items, std::set<int>& ids) {
  for (const auto& item : items) {
    if (item.id != 0) ids.insert(item.id);
    Collect(item.items, ids);
  }
}

bool FindText(const std::vector<CommandItem>& items, int id, std::wstring& text) {
  for (const auto& item : items) {
    if (item.id == id && !item.text.empty()) {
      text = item.text;
      return true;
    }
    if (FindText(item.items, id, text)) return true;
  }
  return false;
}

}  // namespace

std::vector<int> AllTableCommands() {
  std::set<int> ids;
  for (const auto& panel : RibbonPanels()) Collect(panel.elements, ids);
  Collect(ApplicationMenu(), ids);
  Collect(TabSideItems(), ids);
  Collect(ClassicMenu(), ids);
  for (const auto& bar : ClassicToolBars()) {
    for (int id : bar.buttons) {
      if (id != 0) ids.insert(id);
    }
  }
  for (const auto& key : Accelerators()) ids.insert(key.id);
  return {ids.begin(), ids.end()};
}

std::wstring CommandText(int id) {
  std::wstring text;
  if (FindText(ClassicMenu(), id, text) || FindText(ApplicationMenu(), id, text) ||
      FindText(TabSideItems(), id, text)) {
    return text;
  }
  for (const auto& panel : RibbonPanels()) {
    if (FindText(panel.elements, id, text)) return text;
  }
  return {};
}

}  // namespace app
