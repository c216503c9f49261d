// What the built plug-in files export and depend on.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "plugins/PluginTestSupport.h"

namespace {

// Filled by ReadDynamicInfo from the file on disk, without loading it, and then compared with what
// a plug-in must export and depend on. A field keeps its empty or false default when the file has
// no matching entry.
struct DynamicInfo {
  std::set<std::string> exported;  // defined functions and objects of the symbol table
  std::vector<std::string> needed;
  std::string runpath;
  bool nodelete = false;
};

// Reads the dynamic symbol table and the dynamic section of a 64-bit ELF file.
DynamicInfo ReadDynamicInfo(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DynamicInfo info;
  // A file that cannot be opened or is too short gives an empty result, so the test fails on its
  // comparisons instead of reading past the end.
  if (file.size() < sizeof(Elf64_Ehdr)) return info;
  Elf64_Ehdr header;
  std::memcpy(&header, file.data(), sizeof header);
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  for (std::size_t i = 0; i < sections.size(); ++i)
    std::memcpy(&sections[i], file.data() + header.e_shoff + i * sizeof(Elf64_Shdr), sizeof(Elf64_Shdr));
  // Names are stored as offsets into a string table and end at a zero byte, which is where the
  // std::string stops.
  auto text = [&](const Elf64_Shdr& strings, std::size_t offset) {
    return std::string(file.data() + strings.sh_offset + offset);
  };
  for (const Elf64_Shdr& section : sections) {
    // For the two section types read below, sh_link is the index of their string table. Other
    // types give it other meanings, and there the reference stays unused.
    const Elf64_Shdr& strings = sections[section.sh_link];
    if (section.sh_type == SHT_DYNSYM) {
      // Entry 0 of an ELF symbol table is reserved and names nothing.
      for (std::size_t i = 1; i < section.sh_size / sizeof(Elf64_Sym); ++i) {
        Elf64_Sym symbol;
        std::memcpy(&symbol, file.data() + section.sh_offset + i * sizeof symbol, sizeof symbol);
        const int type = ELF64_ST_TYPE(symbol.st_info);
        // Undefined symbols are imports and local ones are invisible to other libraries. Weak
        // definitions count as exports, just as global ones do.
        if (symbol.st_shndx != SHN_UNDEF && (type == STT_FUNC || type == STT_OBJECT) &&
            ELF64_ST_BIND(symbol.st_info) != STB_LOCAL)
          info.exported.insert(text(strings, symbol.st_name));
      }
    } else if (section.sh_type == SHT_DYNAMIC) {
      // Unlike the symbol table, this one has a real entry at index 0. The closing DT_NULL entries
      // match none of the tags tested.
      for (std::size_t i = 0; i < section.sh_size / sizeof(Elf64_Dyn); ++i) {
        Elf64_Dyn entry;
        std::memcpy(&entry, file.data() + section.sh_offset + i * sizeof entry, sizeof entry);
        if (entry.d_tag == DT_NEEDED) info.needed.push_back(text(strings, entry.d_un.d_val));
        if (entry.d_tag == DT_RUNPATH) info.runpath = text(strings, entry.d_un.d_val);
        if (entry.d_tag == DT_FLAGS_1 && (entry.d_un.d_val & DF_1_NODELETE)) info.nodelete = true;
      }
    }
  }
  return info;
}

TEST(PluginLibraryTest, ExportsOnlyTheNineAndFindsCJsonThroughItsDependency) {
  const std::set<std::string> nine = {
      "EnterDLL_Translate",      "EnterDLL_TranslateApi",   "EnterDLL_TranslateFree",
      "EnterDLL_TranslateF2",    "EnterDLL_Chat",           "Translate_GetTransCount",
      "Translate_GetVersion",    "Translate_GetWordsByPrice", "Translate_GetInfo"};
  for (const char* built : {CHAT_PLUGIN, WEB_PLUGIN}) {
    SCOPED_TRACE(built);
    const DynamicInfo info = ReadDynamicInfo(built);
    // Comparing whole sets fails for an extra export as well as for an absent one.
    EXPECT_EQ(info.exported, nine);
    // The dynamic loader replaces $ORIGIN with the directory of the plug-in itself, so its
    // dependencies are looked for beside it.
    EXPECT_EQ(info.runpath, "$ORIGIN");
    EXPECT_FALSE(info.nodelete) << "a freed plug-in must unload";
    EXPECT_NE(std::find(info.needed.begin(), info.needed.end(), "libcjson.so.1"), info.needed.end());

    plugin_test::InstalledPlugin plugin(built, "Engine.so");
    ASSERT_TRUE(plugin.Loaded());
    // This name is not among the nine exports, so finding it shows that the dependency was loaded
    // too.
    EXPECT_NE(plugin.Plugin().Bind<void*>("cJSON_Parse"), nullptr);
  }
}

}  // namespace
