// What the window program leaves out to start light, read from the
// symbols it imports: the C++ streams (the first stream, or the standard
// ones, which any file including <iostream> sets up, brings the library's
// locales, a third of a megabyte of resident pages; its files are read with
// plain system calls instead, platform/file_bytes.h), and FreeType and
// libdeflate, which it has only in its font module, let go after start.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The dynamic symbols the window program imports; empty without nm.
std::string importedSymbols() {
    const std::string command = std::string("nm -D --undefined-only '") + MABU_WINDOW_BIN + "' 2>/dev/null";
    const std::unique_ptr<FILE, int (*)(FILE*)> nm(::popen(command.c_str(), "r"), ::pclose);
    if (!nm) return {};
    std::string symbols;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, nm.get())) > 0;) symbols.append(buffer, n);
    return symbols;
}

TEST(WindowProgram, UsesNeitherTheStandardStreamsNorFileStreams) {
    const std::string symbols = importedSymbols();
    if (symbols.empty()) GTEST_SKIP() << "nm (binutils) is not there";
    for (const char* stream : {"_ZNSt8ios_base4InitC1Ev", "_ZNSt14basic_ifstream", "_ZNSt14basic_ofstream",
                               "_ZNSt13basic_fstream"})
        EXPECT_EQ(symbols.find(stream), std::string::npos) << stream;
}

TEST(WindowProgram, ReadsItsFontsOnlyThroughTheModule) {
    const std::string symbols = importedSymbols();
    if (symbols.empty()) GTEST_SKIP() << "nm (binutils) is not there";
    for (const char* library : {" FT_", " libdeflate_"}) EXPECT_EQ(symbols.find(library), std::string::npos) << library;
}

}  // namespace
