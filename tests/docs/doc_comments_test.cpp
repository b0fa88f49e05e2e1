// Every public symbol of the installed headers carries a documentation
// comment; the reference documentation is generated from them.

#include "doc_comments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace docs {
namespace {

// Tests the scanner that finds declarations without a documentation comment, first on small header
// texts whose undocumented lines are known, then on the real headers in the source tree. Lines
// reduces each finding to its line number, so the table of cases compares positions and order but
// not the shortened text. The second test calls the scanner directly and turns each finding into a
// failure with file, line and text.
std::vector<int> Lines(const std::string& header) {
  std::vector<int> out;
  for (const Undocumented& u : UndocumentedDeclarations(header)) out.push_back(u.line);
  return out;
}

TEST(DocComments, FindsWhatHasNoComment) {
  struct Case {
    const char* name;
    const char* header;
    std::vector<int> lines;
  };
  const std::vector<Case> cases = {
      {"documented class and members",
       "/// A printer.\n"
       "class P : public QObject {\n"
       "  Q_OBJECT\n"
       "  Q_PROPERTY(int zoom READ zoom WRITE setZoom)\n"
       " public:\n"
       "  /// Makes one.\n"
       "  explicit P(QObject* parent = nullptr,\n"
       "             int n = 0);\n"
       "  /// The zoom.\n"
       "  ///@{\n"
       "  int zoom() const;\n"
       "  bool setZoom(int z);\n"
       "  ///@}\n"
       " Q_SIGNALS:\n"
       "  /// Fired.\n"
       "  void done(bool ok);\n"
       " private:\n"
       "  int hidden_;\n"
       "};\n",
       {}},
      {"a member without a comment",
       "/// A.\nclass A {\n public:\n  /// One.\n  void one();\n\n  void two();\n};\n", {7}},
      {"a plain comment is not documentation",
       "/// A.\nclass A {\n public:\n  // One.\n  void one();\n};\n", {5}},
      {"an undocumented class and signal",
       "class A {\n Q_SIGNALS:\n  void fired();\n};\n", {1, 3}},
      {"two members under one comment need a group",
       "/// A.\nclass A {\n public:\n  /// Both.\n  int a() const;\n  void setA(int);\n};\n",
       {6}},
      {"overloads share a comment",
       "/// A.\nclass A {\n public:\n  /// Makes one.\n  A();\n  explicit A(int n);\n};\n", {}},
      {"macros, the branches of a conditional one as one",
       "/// On.\n#if defined(X)\n#define ON 1\n#else\n#define ON 0\n#endif\n#define OFF 0\n",
       {7}},
      {"an inline body and an enum",
       "/// A.\nstruct A {\n  /// Kinds.\n  enum K { One, Two };\n  int n() const { return 1; }\n};\n",
       {5}},
      {"a group must be closed",
       "/// A.\nclass A {\n public:\n  /// Both.\n  ///@{\n  int a() const;\n  int b() const;\n};\n",
       {6}},
      {"forward declarations and namespaces need none",
       "class QWidget;\nnamespace n {\nclass Impl;\n}  // namespace n\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lines(c.header), c.lines);
  }
}

TEST(DocComments, EveryPublicSymbolOfTheInstalledHeadersIsDocumented) {
  const std::filesystem::path dir = std::filesystem::path(PAGORA_SOURCE_DIR) / "include/pagora";
  int headers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // Matches ".h" anywhere in the name, so a ".hpp" file is scanned too; subfolders are not
    // entered.
    if (name.find(".h") == std::string::npos) continue;
    ++headers;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const Undocumented& u : UndocumentedDeclarations(text.str())) {
      // A non-fatal failure lets one run list all the gaps at once.
      ADD_FAILURE() << name << ":" << u.line << ": no documentation comment: " << u.text;
    }
  }
  // Guards against an empty pass: with no header found, the loop above would check nothing and
  // still succeed.
  EXPECT_GE(headers, 4);
}

}  // namespace
}  // namespace docs
