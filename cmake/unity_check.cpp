// unity_check: fails the build when two files of one unity unit would clash.
//
// In a unity unit the files follow each other in one translation unit, so names that are private
// to a file (static functions and variables, anything in an anonymous namespace, namespace-scope
// constants, type aliases, macros left defined) meet the next file's. Same-named variables and
// types then fail to compile with a confusing message, and same-named functions silently become
// overloads that can change which one a call picks. This tool reads the unit list that CMake
// wrote (lines of "<unit>\t<file>"), collects each file's private names and stops the build with a
// clear message when one name is defined by two files of a unit.
//
// usage: unity_check <unit list> <stamp file to write when the units are clean>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kOptOut[] = "// no-unity:";

struct Token {
  std::string text;
  int line;
};

struct Definition {
  std::string kind;  // "function", "variable", "type", "alias", "macro"
  std::string text;  // an alias's or a macro's definition: identical ones do not clash
  int line;
};

// The names a file defines privately, keyed by their namespace-qualified name.
using NameMap = std::map<std::string, Definition>;

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

const std::set<std::string>& Keywords() {
  static const std::set<std::string> k = {
      "alignas",   "auto",     "bool",    "char",   "const",        "constexpr", "consteval",
      "constinit", "decltype", "double",  "float",  "inline",       "int",       "long",
      "noexcept",  "short",    "signed",  "static", "thread_local", "unsigned",  "void",
      "volatile",  "operator", "sizeof",  "return", "extern",       "mutable",   "typename",
      "template",  "explicit", "virtual", "friend", "register"};
  return k;
}

// Splits a source into tokens without comments, string or character literals (each becomes one
// "\"" token) and preprocessor lines; macro definitions and removals are reported separately.
class Lexer {
 public:
  explicit Lexer(const std::string& s) : s_(s) {}

  void Run(std::vector<Token>& out, NameMap& macros) {
    bool line_start = true;
    while (i_ < s_.size()) {
      char c = s_[i_];
      if (c == '\n') {
        ++line_;
        ++i_;
        line_start = true;
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++i_;
        continue;
      }
      if (c == '/' && Peek(1) == '/') {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
        continue;
      }
      if (c == '/' && Peek(1) == '*') {
        i_ += 2;
        while (i_ < s_.size() && !(s_[i_] == '*' && Peek(1) == '/')) {
          if (s_[i_] == '\n') ++line_;
          ++i_;
        }
        i_ += 2;
        continue;
      }
      if (c == '#' && line_start) {
        Directive(macros);
        continue;
      }
      line_start = false;
      if (c == 'R' && Peek(1) == '"') {
        RawString();
        out.push_back({"\"", line_});
        continue;
      }
      if (c == '"' || c == '\'') {
        Quoted(c);
        out.push_back({"\"", line_});
        continue;
      }
      if (IsIdentStart(c)) {
        size_t b = i_;
        while (i_ < s_.size() && IsIdentChar(s_[i_])) ++i_;
        // An encoding prefix (u8"", L'') belongs to the literal that follows.
        if (i_ < s_.size() && (s_[i_] == '"' || s_[i_] == '\'')) continue;
        out.push_back({s_.substr(b, i_ - b), line_});
        continue;
      }
      if (std::isdigit(static_cast<unsigned char>(c))) {
        size_t b = i_;
        while (i_ < s_.size() && (IsIdentChar(s_[i_]) || s_[i_] == '.' || s_[i_] == '\'')) ++i_;
        out.push_back({s_.substr(b, i_ - b), line_});
        continue;
      }
      if (c == ':' && Peek(1) == ':') {
        out.push_back({"::", line_});
        i_ += 2;
        continue;
      }
      out.push_back({std::string(1, c), line_});
      ++i_;
    }
  }

 private:
  char Peek(size_t n) const { return i_ + n < s_.size() ? s_[i_ + n] : '\0'; }

  void Quoted(char q) {
    ++i_;
    while (i_ < s_.size() && s_[i_] != q && s_[i_] != '\n') {
      if (s_[i_] == '\\') ++i_;
      ++i_;
    }
    ++i_;
  }

  void RawString() {
    size_t open = s_.find('(', i_);
    if (open == std::string::npos) {
      i_ = s_.size();
      return;
    }
    std::string end = ")" + s_.substr(i_ + 2, open - i_ - 2) + "\"";
    size_t close = s_.find(end, open);
    size_t stop = close == std::string::npos ? s_.size() : close + end.size();
    for (size_t k = i_; k < stop; ++k)
      if (s_[k] == '\n') ++line_;
    i_ = stop;
  }

  // A preprocessor line (with its continuations): records #define and #undef.
  void Directive(NameMap& macros) {
    int line = line_;
    std::string text;
    while (i_ < s_.size() && s_[i_] != '\n') {
      if (s_[i_] == '\\' && Peek(1) == '\n') {
        i_ += 2;
        ++line_;
        text += ' ';
        continue;
      }
      if (s_[i_] == '/' && Peek(1) == '/') {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
        break;
      }
      text += s_[i_++];
    }
    std::istringstream in(text.substr(1));
    std::string word, name;
    in >> word;
    if (word == "define" || word == "undef") {
      in >> std::ws;
      while (in && IsIdentChar(static_cast<char>(in.peek()))) name += static_cast<char>(in.get());
    }
    if (name.empty()) return;
    if (word == "undef") {
      macros.erase("#" + name);
    } else {
      std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      macros["#" + name] = {"macro", body, line};
    }
  }

  const std::string& s_;
  size_t i_ = 0;
  int line_ = 1;
};

// Walks the namespace scopes of a token list and records the names with internal linkage.
class Scanner {
 public:
  Scanner(const std::vector<Token>& t, NameMap& names) : t_(t), names_(names) {}

  void Run() { Scope("", false); }

 private:
  const std::string& At(size_t k) const {
    static const std::string none;
    return k < t_.size() ? t_[k].text : none;
  }

  // Declarations up to the closing brace of the scope (or the end of the file).
  void Scope(const std::string& ns, bool anonymous) {
    while (i_ < t_.size() && At(i_) != "}") {
      if (At(i_) == ";") {
        ++i_;
      } else if (At(i_) == "namespace" || (At(i_) == "inline" && At(i_ + 1) == "namespace")) {
        Namespace(ns, anonymous);
      } else if (At(i_) == "extern" && At(i_ + 1) == "\"" && At(i_ + 2) == "{") {
        i_ += 3;
        Scope(ns, anonymous);
        ++i_;
      } else {
        Declaration(ns, anonymous);
      }
    }
  }

  void Namespace(const std::string& ns, bool anonymous) {
    if (At(i_) == "inline") ++i_;
    ++i_;
    std::string name;
    while (i_ < t_.size() && At(i_) != "{" && At(i_) != "=" && At(i_) != ";") name += At(i_++);
    if (At(i_) == "{") {
      ++i_;
      if (name.empty())
        Scope(ns, true);  // every anonymous namespace of a unit is the same one
      else
        Scope(ns + name + "::", anonymous);
      ++i_;
      return;
    }
    // A namespace alias.
    size_t b = i_;
    Skip();
    Record(ns + name, "alias", Text(b, i_), t_[b].line);
  }

  // Skips to the end of a declaration: a ';' outside brackets, or the body of a function.
  void Skip() {
    int depth = 0;
    while (i_ < t_.size()) {
      const std::string& s = At(i_++);
      if (s == "(" || s == "[" || s == "{") ++depth;
      if (s == ")" || s == "]" || s == "}") --depth;
      if (depth < 0) {  // the scope ends: leave its brace to the caller
        --i_;
        return;
      }
      if (depth == 0 && s == ";") return;
    }
  }

  std::string Text(size_t b, size_t e) const {
    std::string s;
    for (size_t k = b; k < e && k < t_.size(); ++k) s += At(k) + " ";
    return s;
  }

  void Declaration(const std::string& ns, bool anonymous) {
    size_t head = i_;
    if (At(head) == "template") head = SkipAngles(head + 1);
    while (At(head) == "[" && At(head + 1) == "[") head = SkipBrackets(head);
    const std::string& first = At(head);
    bool is_class = first == "struct" || first == "class" || first == "union" || first == "enum";
    bool is_static = false, is_const = first == "const", is_inline = false, is_extern = false;
    bool has_paren = false, has_assign = false, has_brace = false, in_init = false;
    size_t paren = 0, stop = 0, end = t_.size();
    int depth = 0;
    // Finds where the declared name stands (before the first '(' of a function, before the '=',
    // '{', '[' or ';' of a variable) and where the declaration ends: its ';', or the closing brace
    // of a function body.
    for (size_t k = head; k < t_.size(); ++k) {
      const std::string& s = At(k);
      if (depth == 0) {
        if (s == "static") is_static = true;
        if (s == "constexpr") is_const = true;
        if (s == "inline") is_inline = true;
        if (s == "extern") is_extern = true;
        if (s == "operator" && !has_paren && !has_assign) {  // the operator's symbol up to its '('
          k += At(k + 1) == "(" ? 3 : 1;
          while (k < t_.size() && At(k) != "(") ++k;
          has_paren = true;
          paren = k;
          ++depth;
          continue;
        }
        if (s == "(" && !has_paren && !has_assign && !stop) {
          has_paren = true;
          paren = k;
        }
        if (s == "=" && !has_paren) has_assign = true;
        if ((s == "=" || s == "[" || s == "{" || s == ";") && !stop && !has_paren) stop = k;
        if (s == ":" && has_paren && !is_class) in_init = true;  // a constructor's initialisers
        if (s == ";") {
          end = k + 1;
          break;
        }
        if (s == "{") has_brace = true;
        if (s == "{" && has_paren && !has_assign && !is_class &&
            (!in_init || At(k - 1) == ")" || At(k - 1) == "}")) {
          end = SkipBrackets(k);
          break;
        }
      }
      if (s == "(" || s == "[" || s == "{") ++depth;
      if (s == ")" || s == "]" || s == "}") --depth;
      if (depth < 0) {  // the enclosing scope closes
        end = k;
        break;
      }
    }
    i_ = std::max(end, i_ + 1);
    if (is_class) {
      size_t k = head + 1;
      if (At(k) == "class" || At(k) == "struct") ++k;
      while (At(k) == "[" || At(k) == "alignas") k = SkipBrackets(k + (At(k) == "alignas"));
      bool definition = has_brace && stop && At(stop) == "{";
      if (anonymous && definition && IsIdentStart(At(k)[0]))
        Record(ns + At(k), "type", "", Line(k));
      return;
    }
    if (first == "using" && At(head + 1) != "namespace" && At(head + 2) == "=") {
      Record(ns + At(head + 1), "alias", Text(head + 3, end), Line(head));
      return;
    }
    if (first == "typedef") {
      if (end >= 2 && IsIdentStart(At(end - 2)[0]))
        Record(ns + At(end - 2), "alias", Text(head + 1, end - 2), Line(head));
      return;
    }
    if (first == "using") return;
    size_t name_at;
    std::string kind;
    bool internal;
    if (has_paren) {  // a function, or a variable given constructor arguments
      // A first token followed by '(' is a macro call: TEST(...), static_assert(...).
      if (paren <= head + 1) return;
      name_at = paren - 1;
      kind = has_brace ? "function" : "declaration";
      internal = anonymous || is_static;
    } else {
      if (stop <= head) return;
      name_at = stop - 1;
      kind = "variable";
      internal = anonymous || is_static || (is_const && !is_inline && !is_extern);
    }
    const std::string& name = At(name_at);
    if (!internal || !IsIdentStart(name[0]) || Keywords().count(name) || At(name_at - 1) == "::" ||
        At(name_at - 1) == "~")
      return;
    Record(ns + name, kind, "", Line(name_at));
  }

  int Line(size_t k) const { return k < t_.size() ? t_[k].line : 0; }

  size_t SkipAngles(size_t k) const {
    int angle = 0;
    do {
      if (At(k) == "<") ++angle;
      if (At(k) == ">") --angle;
      ++k;
    } while (k < t_.size() && angle > 0);
    return k;
  }

  size_t SkipBrackets(size_t k) const {
    int depth = 0;
    do {
      if (At(k) == "[" || At(k) == "(" || At(k) == "{") ++depth;
      if (At(k) == "]" || At(k) == ")" || At(k) == "}") --depth;
      ++k;
    } while (k < t_.size() && depth > 0);
    return k;
  }

  void Record(const std::string& name, const std::string& kind, const std::string& text, int line) {
    // Declarations before the definition (or overloads) of one file are one entry.
    if (!names_.count(name) || names_[name].kind == "declaration")
      names_[name] = {kind, text, line};
  }

  const std::vector<Token>& t_;
  NameMap& names_;
  size_t i_ = 0;
};

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

struct FileNames {
  std::string path;
  NameMap names;
  std::set<std::string> identifiers;  // every identifier the file uses
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: unity_check <unit list> <stamp>\n");
    return 2;
  }
  std::ifstream list(argv[1]);
  if (!list) {
    std::fprintf(stderr, "unity_check: cannot read %s\n", argv[1]);
    return 2;
  }
  std::map<std::string, std::vector<FileNames>> units;
  std::vector<std::string> order;
  std::string line;
  int problems = 0;
  while (std::getline(list, line)) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::string unit = line.substr(0, tab);
    FileNames f;
    f.path = line.substr(tab + 1);
    std::string text;
    if (!ReadFile(f.path, text)) {
      std::fprintf(stderr, "unity_check: cannot read %s\n", f.path.c_str());
      return 2;
    }
    if (text.find(std::string("\n") + kOptOut) != std::string::npos ||
        text.rfind(kOptOut, 0) == 0) {
      std::fprintf(stderr, "%s: asks for its own unit (%s): re-run cmake to apply it\n",
                   f.path.c_str(), kOptOut);
      ++problems;
    }
    std::vector<Token> tokens;
    Lexer(text).Run(tokens, f.names);
    Scanner(tokens, f.names).Run();
    for (const Token& t : tokens)
      if (IsIdentStart(t.text[0])) f.identifiers.insert(t.text);
    if (!units.count(unit)) order.push_back(unit);
    units[unit].push_back(std::move(f));
  }
  for (const std::string& unit : order) {
    const std::vector<FileNames>& files = units[unit];
    for (size_t a = 0; a < files.size(); ++a) {
      for (const auto& [name, def] : files[a].names) {
        std::string bare =
            name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
        if (bare[0] == '#') bare.erase(0, 1);
        for (size_t b = 0; b < files.size(); ++b) {
          if (b == a) continue;
          auto other = files[b].names.find(name);
          bool clash =
              b > a && other != files[b].names.end() &&
              !(def.kind == other->second.kind && (def.kind == "alias" || def.kind == "macro") &&
                def.text == other->second.text);
          // A macro left defined rewrites the same word in the files after it in the unit.
          bool macro_use = def.kind == "macro" && other == files[b].names.end() &&
                           files[b].identifiers.count(bare);
          if (!clash && !macro_use) continue;
          ++problems;
          if (macro_use)
            std::fprintf(stderr,
                         "%s:%d: macro '%s' stays defined into %s (same unity unit %s), which uses "
                         "the name\n",
                         files[a].path.c_str(), def.line, bare.c_str(), files[b].path.c_str(),
                         unit.c_str());
          else
            std::fprintf(stderr, "%s:%d: %s '%s' is also defined by %s:%d (same unity unit %s)\n",
                         files[a].path.c_str(), def.line, def.kind.c_str(), bare.c_str(),
                         files[b].path.c_str(), other->second.line, unit.c_str());
        }
      }
    }
  }
  if (problems) {
    std::fprintf(
        stderr,
        "unity_check: %d clash(es) between files compiled in one unity unit. Rename one of the "
        "names (or #undef the macro at the end of its file); a file that cannot share a unit "
        "holds the line\n    %s <why>\nand is compiled on its own.\n",
        problems, kOptOut);
    return 1;
  }
  std::ofstream(argv[2]) << "ok\n";
  return 0;
}
