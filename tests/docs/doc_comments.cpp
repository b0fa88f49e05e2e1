/*
 * Finds the public declarations of a C++ header that lack a documentation comment, working on
 * lines of text rather than a real parse. Each line is first given a kind; a walk over the code
 * lines then joins them into statements and keeps a stack of scopes to know which members are
 * public. The declarations found are grouped into runs of adjacent ones, and each run is judged by
 * the line above it. All steps share indices into the same list of lines, so that list must keep
 * one entry for each line of the header.
 */
#include "doc_comments.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace docs {

namespace {

enum class Kind { kBlank, kDoc, kGroupOpen, kGroupClose, kComment, kPreprocessor, kCode };

std::string Trim(const std::string& s) {
  // The carriage return counts as space, so headers with CRLF line ends still match the exact
  // comparisons made on trimmed lines.
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

struct Line {
  std::string text;
  Kind kind;
};

std::vector<Line> Classify(const std::string& header) {
  std::vector<Line> out;
  std::istringstream in(header);
  std::string raw;
  bool in_block = false;  // inside /* */
  bool block_is_doc = false;
  bool continued = false;  // a preprocessor line ending in a backslash
  while (std::getline(in, raw)) {
    const std::string t = Trim(raw);
    Kind k;
    if (in_block) {
      k = block_is_doc ? Kind::kDoc : Kind::kComment;
      if (t.find("*/") != std::string::npos) in_block = false;
    } else if (continued) {
      // A continuation keeps the kind of the line before it: the body of a #define stays code, and
      // the rest of a long #if stays a directive.
      k = out.empty() ? Kind::kPreprocessor : out.back().kind;
    } else if (t.empty()) {
      k = Kind::kBlank;
    } else if (t == "///@{" || t == "//!@{" || t == "/// @{" || t == "//! @{") {
      k = Kind::kGroupOpen;
    } else if (t == "///@}" || t == "//!@}" || t == "/// @}" || t == "//! @}") {
      k = Kind::kGroupClose;
    } else if (StartsWith(t, "///") || StartsWith(t, "//!")) {
      k = Kind::kDoc;
    } else if (StartsWith(t, "//")) {
      k = Kind::kComment;
    } else if (StartsWith(t, "/**") || StartsWith(t, "/*!")) {
      k = Kind::kDoc;
      in_block = t.find("*/", 3) == std::string::npos;
      block_is_doc = true;
    } else if (StartsWith(t, "/*")) {
      k = Kind::kComment;
      in_block = t.find("*/", 2) == std::string::npos;
      block_is_doc = false;
    } else if (StartsWith(t, "#define")) {
      // A macro needs documentation like a function, so it counts as code; the other directives
      // are looked through later.
      k = Kind::kCode;
    } else if (StartsWith(t, "#")) {
      k = Kind::kPreprocessor;
    } else {
      k = Kind::kCode;
    }
    continued = (k == Kind::kCode || k == Kind::kPreprocessor) && !t.empty() && t.back() == '\\';
    out.push_back({t, k});
  }
  return out;
}

// A declaration: its lines and the name it declares (overloads of a member
// and the branches of a conditional macro count as one name each).
struct Declaration {
  // Zero-based line indices, both inclusive, so last + 1 is the first line after the declaration.
  int first;
  int last;
  std::string name;
};

// The name a statement declares: the identifier before its first '(' (a
// function), else its last identifier before '=', '{', ';' or ':'.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The word that starts at `at` in `s`.
std::string WordAt(const std::string& s, size_t at) {
  size_t end = at;
  while (end < s.size() && IsWordChar(s[end])) ++end;
  return s.substr(at, end - at);
}

std::string NameOf(const std::string& statement) {
  if (StartsWith(statement, "#define")) {
    const size_t at = statement.find_first_not_of(" \t", 7);
    return at == std::string::npos ? statement : WordAt(statement, at);
  }
  // "int Zoom() const;" is cut to "int Zoom" and gives Zoom; a destructor keeps its tilde. Where
  // no word ends the cut text, as in "int a[3];", the whole statement serves as the name.
  std::string head = Trim(statement.substr(0, statement.find_first_of("({=;")));
  size_t begin = head.size();
  while (begin > 0 && IsWordChar(head[begin - 1])) --begin;
  if (begin > 0 && head[begin - 1] == '~') --begin;
  return begin < head.size() ? head.substr(begin) : statement;
}

// "public:", "private:", "protected:", "public Q_SLOTS:", "public slots:".
bool IsAccessSpecifier(const std::string& t) {
  for (const char* a : {"public", "private", "protected"}) {
    for (const char* tail : {":", " Q_SLOTS:", " slots:"}) {
      if (t == std::string(a) + tail) return true;
    }
  }
  return false;
}

// Whether `statement` begins with the keyword `word`.
bool BeginsWithWord(const std::string& statement, const std::string& word) {
  // The character after the word is checked too, so "structure x;" does not begin with "struct".
  return StartsWith(statement, word) &&
         (statement.size() == word.size() || !IsWordChar(statement[word.size()]));
}

// "class X;" or "struct X;".
bool IsForwardDeclaration(const std::string& statement) {
  for (const char* k : {"class ", "struct "}) {
    if (!StartsWith(statement, k)) continue;
    const std::string rest = statement.substr(std::string(k).size());
    const std::string name = WordAt(rest, 0);
    // Nothing but the semicolon may follow the name: "struct X;" is a forward declaration, "struct
    // X x;" declares a variable.
    return !name.empty() && rest == name + ";";
  }
  return false;
}

enum class Scope { kNamespace, kClass };

}  // namespace

std::vector<Undocumented> UndocumentedDeclarations(const std::string& header) {
  const std::vector<Line> lines = Classify(header);
  std::vector<Declaration> declarations;

  struct Open {
    Scope scope;
    bool checked;  // members here are public
  };
  // The file's own scope is at the bottom and is not popped, so scopes.back() stays valid even
  // with a surplus closing brace.
  std::vector<Open> scopes{{Scope::kNamespace, true}};
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != Kind::kCode) continue;
    const std::string& t = lines[i].text;
    Open& here = scopes.back();
    if (t == "};" || t == "}" || StartsWith(t, "}  //") || StartsWith(t, "} //")) {
      if (scopes.size() > 1) scopes.pop_back();
      continue;
    }
    if (IsAccessSpecifier(t)) {
      here.checked = StartsWith(t, "public");
      continue;
    }
    if (t == "Q_SIGNALS:" || t == "signals:") {
      here.checked = true;
      continue;
    }
    if (t == "Q_OBJECT" || t == "Q_GADGET" || StartsWith(t, "Q_PROPERTY(") ||
        StartsWith(t, "Q_ENUM(") || StartsWith(t, "Q_FLAG(") || StartsWith(t, "Q_DECLARE_") ||
        StartsWith(t, "friend ") || StartsWith(t, "using ") || StartsWith(t, "template <")) {
      // A property or enum registration may run over several lines.
      while (lines[i].text.find(')') == std::string::npos && i + 1 < lines.size() &&
             StartsWith(t, "Q_PROPERTY(")) {
        // `t` still refers to the first line while i moves on to the one with the closing
        // parenthesis.
        ++i;
      }
      continue;
    }
    // The statement: up to ';' outside braces and parentheses, or the end
    // of a body, or the '{' that opens a class or namespace.
    const int first = static_cast<int>(i);
    std::string statement;
    int parens = 0;
    int braces = 0;
    bool opens_scope = false;
    Scope opened = Scope::kNamespace;
    for (; i < lines.size(); ++i) {
      // Blank lines, comments and directives inside a statement are passed over without ending it.
      if (lines[i].kind != Kind::kCode) continue;
      const std::string& s = lines[i].text;
      statement += (statement.empty() ? "" : " ") + s;
      if (StartsWith(statement, "#define")) {
        if (s.back() != '\\') break;
        continue;
      }
      bool done = false;
      for (size_t c = 0; c < s.size() && !done; ++c) {
        const char ch = s[c];
        if (ch == '/' && c + 1 < s.size() && s[c + 1] == '/') break;  // a trailing comment
        if (ch == '(') ++parens;
        if (ch == ')') --parens;
        // Braces inside parentheses, such as a default argument of {}, are not counted. A class
        // counts as a scope only outside other braces, so one local to an inline body is skipped
        // with that body.
        if (ch == '{' && parens == 0) {
          const bool is_namespace = StartsWith(statement, "namespace");
          const bool is_class =
              (BeginsWithWord(statement, "class") || BeginsWithWord(statement, "struct")) &&
              braces == 0;
          if ((is_namespace || is_class) && braces == 0) {
            opens_scope = true;
            opened = is_namespace ? Scope::kNamespace : Scope::kClass;
            done = true;
            break;
          }
          ++braces;
        }
        if (ch == '}' && parens == 0) {
          --braces;
          if (braces == 0 && !StartsWith(statement, "enum")) {
            // A body ends the statement unless a ';' follows (an enum).
            const std::string rest = Trim(s.substr(c + 1));
            // "int f() { return 1; }" ends at its brace, while in "int x{0};" something follows
            // the brace and the semicolon ends the statement.
            if (rest.empty() || StartsWith(rest, "//")) done = true;
          }
        }
        if (ch == ';' && parens == 0 && braces == 0) done = true;
      }
      if (done) break;
    }
    const bool forward = !opens_scope && IsForwardDeclaration(statement);
    const bool is_namespace = opens_scope && opened == Scope::kNamespace;
    if (here.checked && !forward && !is_namespace) {
      // If the header ends in the middle of a statement, i is one past the last line, hence the
      // limit.
      declarations.push_back({first, static_cast<int>(std::min(i, lines.size() - 1)),
                              NameOf(statement)});
    }
    if (opens_scope) {
      // A class's members are public by default in a struct; a class inside
      // a part that is not checked is not checked either. (`here` is read
      // before the push moves the scopes.)
      const bool outer_checked = here.checked;
      // A struct in a checked scope starts out checked; a class starts unchecked until an access
      // line such as "public:" changes that.
      const bool is_struct = StartsWith(statement, "struct");
      scopes.push_back(
          {opened, opened == Scope::kNamespace ? outer_checked : (is_struct && outer_checked)});
    }
  }

  // Runs of adjacent declarations share what stands above the first.
  std::vector<Undocumented> out;
  auto report = [&](const Declaration& d, const std::string& why) {
    std::string text = lines[static_cast<size_t>(d.first)].text;
    if (text.size() > 70) text = text.substr(0, 70) + "...";
    out.push_back({d.first + 1, text + (why.empty() ? "" : "  (" + why + ")")});
  };
  auto transparent = [&](int line) {
    return lines[static_cast<size_t>(line)].kind == Kind::kPreprocessor;
  };
  for (size_t r = 0; r < declarations.size();) {
    size_t end = r + 1;
    while (end < declarations.size()) {
      // Only directives may lie between two declarations of a run. With declarations at 4 and 6
      // and an #else at 5 they are one run; a blank line or comment at 5 would split them.
      int gap = declarations[end - 1].last + 1;
      while (gap < declarations[end].first && transparent(gap)) ++gap;
      if (gap != declarations[end].first) break;
      ++end;
    }
    // Overloads collapse to one name here, which is what lets them share a single comment.
    std::set<std::string> names;
    for (size_t k = r; k < end; ++k) names.insert(declarations[k].name);
    int above = declarations[r].first - 1;
    while (above >= 0 && transparent(above)) --above;
    const Kind kind = above >= 0 ? lines[static_cast<size_t>(above)].kind : Kind::kBlank;
    if (kind == Kind::kGroupOpen) {
      const bool described = above > 0 && lines[static_cast<size_t>(above - 1)].kind == Kind::kDoc;
      int below = declarations[end - 1].last + 1;
      while (below < static_cast<int>(lines.size()) && transparent(below)) ++below;
      // The closing marker must follow this run directly, so a blank line or comment between the
      // members of a group gets it reported as not closed.
      const bool closed = below < static_cast<int>(lines.size()) &&
                          lines[static_cast<size_t>(below)].kind == Kind::kGroupClose;
      if (!described) report(declarations[r], "a member group without a comment");
      if (!closed) report(declarations[r], "a member group that is not closed with ///@}");
    } else if (kind == Kind::kDoc) {
      if (names.size() > 1) {
        // The set holds at least two names, so this search stops inside the run. For Zoom, Zoom,
        // Pages it reports Pages.
        size_t other = r + 1;
        while (declarations[other].name == declarations[r].name) ++other;
        report(declarations[other], "shares a comment without ///@{ ... ///@}");
      }
    } else {
      // An ordinary comment does not count as documentation. Only the first declaration is
      // reported, as one comment above it is the next thing needed for the run.
      report(declarations[r], "");
    }
    r = end;
  }
  return out;
}

}  // namespace docs
