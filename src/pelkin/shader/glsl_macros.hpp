// How far a GLSL source's macros expand, measured before the driver sees the source. The
// driver's preprocessor expands without bound: a few hundred bytes of nested doubling
// #defines grow to gigabytes. This is a preprocessor of its own that counts the tokens
// the macros make (object- and function-like, arguments, pasting, in text and in #if and
// #line lines) and stops at a budget. It errs on the large side: every branch of a
// conditional is expanded, an #undef inside one is ignored, and of two definitions made
// in conditionals the one that expands further is kept.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelkin::glsl {

struct Token {
    std::string_view text;
    bool blue = false;  // met while its own macro was expanding: never expanded again
    bool ident() const {
        char c = text.empty() ? '\0' : text[0];
        return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
};
using Tokens = std::vector<Token>;

struct Macro {
    bool function = false;
    std::vector<std::string_view> params;
    Tokens body;
};

inline bool ident_char(char c) {
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

inline bool digit(char c) { return c >= '0' && c <= '9'; }

// The tokens of one line: identifiers, numbers (with their exponent's sign), "##", and
// every other character on its own.
inline Tokens tokenize(std::string_view line) {
    Tokens out;
    size_t i = 0, n = line.size();
    while (i < n) {
        char c = line[i];
        size_t start = i;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (digit(c) || (c == '.' && i + 1 < n && digit(line[i + 1]))) {
            for (++i; i < n; ++i) {
                bool sign = (line[i] == '+' || line[i] == '-') && (line[i - 1] == 'e' || line[i - 1] == 'E');
                if (!ident_char(line[i]) && line[i] != '.' && !sign) break;
            }
        } else if (ident_char(c)) {
            while (i < n && ident_char(line[i])) ++i;
        } else {
            i += c == '#' && i + 1 < n && line[i + 1] == '#' ? 2 : 1;
        }
        out.push_back({line.substr(start, i - start)});
    }
    return out;
}

class Expander {
public:
    explicit Expander(size_t budget) : budget_(budget) {}

    // Whether the source's macros expand within the budget.
    bool within(std::string_view source) {
        strip_comments(source);
        Tokens pending;  // text lines since the last directive: an invocation may span them
        size_t depth = 0;
        for (size_t start = 0; start <= text_.size() && !over();) {
            size_t end = text_.find('\n', start);
            if (end == std::string::npos) end = text_.size();
            Tokens tokens = tokenize(std::string_view(text_).substr(start, end - start));
            start = end + 1;
            if (tokens.empty() || tokens[0].text != "#") {
                pending.insert(pending.end(), tokens.begin(), tokens.end());
                continue;
            }
            expand(std::move(pending), nullptr);
            pending.clear();
            directive(tokens, depth);
        }
        expand(std::move(pending), nullptr);
        return !over();
    }

private:
    struct Frame {
        Tokens tokens;
        size_t pos = 0;
        std::string_view macro;  // disabled while this frame is read
    };

    std::unordered_map<std::string_view, Macro> macros_;
    std::unordered_map<std::string_view, int> active_;
    std::deque<std::string> pasted_;  // texts of pasted tokens, at stable addresses
    std::string text_;
    size_t budget_, work_ = 0, nesting_ = 0;

    bool over() const { return work_ > budget_; }
    // Only tokens the macros make count: a long source of plain text costs nothing here.
    void count(size_t tokens) { work_ += tokens; }

    // Comments become a space; a block comment keeps its newlines, so that lines keep their
    // places; a backslash-newline joins two lines.
    void strip_comments(std::string_view s) {
        text_.reserve(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n') {
                ++i;
            } else if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/') {
                while (i + 1 < s.size() && s[i + 1] != '\n') ++i;
            } else if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
                text_ += ' ';
                for (i += 2; i < s.size() && !(s[i] == '*' && i + 1 < s.size() && s[i + 1] == '/'); ++i)
                    if (s[i] == '\n') text_ += '\n';
                ++i;
            } else {
                text_ += s[i];
            }
        }
    }

    void directive(const Tokens& tokens, size_t& depth) {
        if (tokens.size() < 2) return;
        std::string_view word = tokens[1].text;
        if (word == "define" && tokens.size() >= 3 && tokens[2].ident()) {
            define(tokens, depth > 0);
        } else if (word == "undef" && tokens.size() >= 3) {
            if (depth == 0) macros_.erase(tokens[2].text);
        } else if (word == "ifdef" || word == "ifndef") {
            ++depth;
        } else if (word == "endif") {
            if (depth > 0) --depth;
        } else if (word != "else") {
            // The driver expands the macros of an #if, #elif or #line as it does text's;
            // the other directives' words are counted the same way, which costs little.
            if (word == "if") ++depth;
            expand(Tokens(tokens.begin() + 2, tokens.end()), nullptr);
        }
    }

    void define(const Tokens& tokens, bool conditional) {
        Macro macro;
        std::string_view name = tokens[2].text;
        size_t i = 3;
        // A function-like macro's '(' touches its name.
        if (i < tokens.size() && tokens[i].text == "(" && tokens[i].text.data() == name.data() + name.size()) {
            macro.function = true;
            for (++i; i < tokens.size() && tokens[i].text != ")"; ++i)
                if (tokens[i].ident()) macro.params.push_back(tokens[i].text);
            ++i;
        }
        if (i < tokens.size()) macro.body.assign(tokens.begin() + i, tokens.end());
        auto existing = macros_.find(name);
        if (conditional && existing != macros_.end() && weight(existing->second) >= weight(macro)) return;
        macros_[name] = std::move(macro);
    }

    // The tokens one use of the macro makes, its parameters taken as plain names.
    size_t weight(const Macro& macro) {
        size_t before = work_;
        expand(Tokens(macro.body), nullptr);
        return macro.body.size() + work_ - before;
    }

    // Expands `input` to its end; the result goes to `out` when given (an argument), and is
    // only counted otherwise.
    void expand(Tokens input, Tokens* out) {
        if (++nesting_ > max_nesting) work_ = budget_ + 1;  // arguments nested this deep: refused
        std::vector<Frame> frames;
        frames.push_back({std::move(input), 0, {}});
        // Leaving a macro's replacement enables the macro again, as the driver does.
        auto at_token = [&] {
            while (!frames.empty() && frames.back().pos == frames.back().tokens.size()) {
                if (!frames.back().macro.empty()) --active_[frames.back().macro];
                frames.pop_back();
            }
            return !frames.empty();
        };
        auto next = [&](Token& t) {
            if (!at_token()) return false;
            t = frames.back().tokens[frames.back().pos++];
            return true;
        };
        Token t;
        while (!over() && next(t)) {
            auto found = t.ident() && !t.blue ? macros_.find(t.text) : macros_.end();
            if (found == macros_.end()) {
                if (out != nullptr) out->push_back(t);
                continue;
            }
            if (active_[t.text] > 0) {
                t.blue = true;
                if (out != nullptr) out->push_back(t);
                continue;
            }
            const Macro& macro = found->second;
            Tokens replacement;
            if (macro.function) {
                if (!at_token() || frames.back().tokens[frames.back().pos].text != "(") {
                    if (out != nullptr) out->push_back(t);
                    continue;
                }
                std::vector<Tokens> args;
                if (!read_arguments(next, args)) break;  // no ')': the driver reports it
                replacement = substitute(macro, args);
            } else {
                replacement = macro.body;
            }
            count(replacement.size());
            ++active_[found->first];
            frames.push_back({std::move(replacement), 0, found->first});
        }
        for (Frame& f : frames)
            if (!f.macro.empty()) --active_[f.macro];
        --nesting_;
    }

    template <class Next> static bool read_arguments(Next& next, std::vector<Tokens>& args) {
        Token a;
        next(a);  // the '('
        args.emplace_back();
        int level = 1;
        while (next(a)) {
            if (a.text == "(") ++level;
            if (a.text == ")" && --level == 0) return true;
            if (a.text == "," && level == 1) args.emplace_back();
            else args.back().push_back(a);
        }
        return false;
    }

    Tokens substitute(const Macro& macro, const std::vector<Tokens>& args) {
        auto argument = [&](std::string_view name) -> const Tokens* {
            for (size_t p = 0; p < macro.params.size() && p < args.size(); ++p)
                if (macro.params[p] == name) return &args[p];
            return nullptr;
        };
        Tokens out;
        const Tokens& body = macro.body;
        for (size_t i = 0; i < body.size() && !over(); ++i) {
            if (body[i].text == "##") {
                // Joins the last token so far and the next one (an argument's first token);
                // the joined name may be a macro.
                if (out.empty() || i + 1 >= body.size()) continue;
                const Tokens* arg = argument(body[++i].text);
                Tokens right = arg ? *arg : Tokens{body[i]};
                if (right.empty()) continue;
                pasted_.push_back(std::string(out.back().text) + std::string(right[0].text));
                out.back() = {pasted_.back()};
                out.insert(out.end(), right.begin() + 1, right.end());
                count(right.size());
                continue;
            }
            const Tokens* arg = argument(body[i].text);
            bool before_paste = i + 1 < body.size() && body[i + 1].text == "##";
            if (arg == nullptr) {
                out.push_back(body[i]);
            } else if (before_paste) {
                out.insert(out.end(), arg->begin(), arg->end());
                count(arg->size());
            } else {
                Tokens expanded;
                expand(Tokens(*arg), &expanded);
                count(expanded.size());
                out.insert(out.end(), expanded.begin(), expanded.end());
            }
        }
        return out;
    }

    static constexpr size_t max_nesting = 200;
};

// Tokens of expansion work a shader may need: shaders written by hand use a few thousand.
constexpr size_t expansion_budget = size_t{1} << 18;

inline bool expands_within_budget(const char* source) {
    return source == nullptr || Expander(expansion_budget).within(source);
}

}  // namespace pelkin::glsl
