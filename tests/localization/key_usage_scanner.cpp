#include "key_usage_scanner.h"

#include <cctype>
#include <map>

namespace localization_data {
namespace {

struct Token {
    enum Kind { Identifier, String, Punct } kind;
    std::string text;  // identifier name, decoded literal, or the punctuation character
    // For a string this is the line where the literal ends: the braces evaluate left to right, so
    // line_ is read after the literal has been consumed.
    int line;
};

bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

char decodeEscape(char c) {
    switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case '0': return '\0';
        default: return c;  // \" \' \\ and anything rarer stand for themselves here
    }
}

class Tokenizer {
public:
    explicit Tokenizer(std::string_view s) : s_(s) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            // Line comments stop in front of their line break, so that it is counted here.
            // Character literals are read and dropped; otherwise the quote in '"' would open a
            // string.
            if (c == '\n') { ++line_; ++i_; }
            else if (std::isspace(static_cast<unsigned char>(c))) ++i_;
            else if (startsWith("//")) skipUntil("\n");
            else if (startsWith("/*")) { i_ += 2; skipUntil("*/"); i_ += 2; }
            else if (c == '"') tokens.push_back({Token::String, readQuoted('"'), line_});
            else if (c == '\'') readQuoted('\'');
            else if (isIdentChar(c)) readIdentifierOrPrefixedLiteral(tokens);
            else { tokens.push_back({Token::Punct, std::string(1, c), line_}); ++i_; }
        }
        return tokens;
    }

private:
    bool startsWith(std::string_view p) const { return s_.substr(i_, p.size()) == p; }

    void skipUntil(std::string_view end) {
        while (i_ < s_.size() && !startsWith(end)) {
            if (s_[i_] == '\n') ++line_;
            ++i_;
        }
    }

    std::string readQuoted(char quote) {
        std::string out;
        ++i_;
        while (i_ < s_.size() && s_[i_] != quote) {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal: "a\"b" gives a"b.
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
                out += decodeEscape(s_[i_ + 1]);
                i_ += 2;
            } else {
                if (s_[i_] == '\n') ++line_;
                out += s_[i_++];
            }
        }
        ++i_;
        return out;
    }

    std::string readRaw() {  // at the opening quote of R"delim( ... )delim"
        const std::size_t open = s_.find('(', i_);
        if (open == std::string_view::npos) { i_ = s_.size(); return {}; }
        // For R"ab(x)"y)ab" the closing mark is )ab", so the )" inside belongs to the body, which
        // is x)"y.
        const std::string close = ")" + std::string(s_.substr(i_ + 1, open - i_ - 1)) + "\"";
        const std::size_t end = s_.find(close, open);
        // An unterminated raw literal uses up the rest of the input and counts as an empty text.
        if (end == std::string_view::npos) { i_ = s_.size(); return {}; }
        const std::string body(s_.substr(open + 1, end - open - 1));
        for (char ch : body) line_ += ch == '\n';
        i_ = end + close.size();
        return body;
    }

    void readIdentifierOrPrefixedLiteral(std::vector<Token>& tokens) {
        const std::size_t start = i_;
        while (i_ < s_.size() && isIdentChar(s_[i_])) ++i_;
        const std::string word(s_.substr(start, i_ - start));
        // A prefix counts only when the quote touches it. Numbers also come through here as
        // identifiers, so an argument such as 42 is not taken for a literal.
        const bool quoteFollows = i_ < s_.size() && s_[i_] == '"';
        if (quoteFollows && (word == "R" || word == "u8R" || word == "LR" || word == "uR" || word == "UR"))
            tokens.push_back({Token::String, readRaw(), line_});
        else if (quoteFollows && (word == "u8" || word == "L" || word == "u" || word == "U"))
            tokens.push_back({Token::String, readQuoted('"'), line_});
        else
            tokens.push_back({Token::Identifier, word, line_});
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
};

// Operation name -> how many leading arguments are texts to look up.
const std::map<std::string, int>& textArguments() {
    static const std::map<std::string, int> table = {
        {"GetLocalizedValue", 1}, {"LookUp", 1},      {"LookUpAtStart", 2},
        {"ShowPopup", 4},         {"SimplePopup", 4}, {"NoticeBeforeBrokenPopup", 2}};
    return table;
}

}  // namespace

std::vector<KeyUse> keysInSource(std::string_view source, const std::string& fileLabel) {
    const std::vector<Token> tokens = Tokenizer(source).run();
    std::vector<KeyUse> uses;
    // The scan moves on one token at a time, not past the arguments, so a look-up nested in
    // another call's argument is found on its own turn.
    for (std::size_t t = 0; t + 1 < tokens.size(); ++t) {
        if (tokens[t].kind != Token::Identifier || tokens[t + 1].text != "(" ||
            tokens[t + 1].kind != Token::Punct)
            continue;
        const auto op = textArguments().find(tokens[t].text);
        if (op == textArguments().end()) continue;

        // Walk the argument list; an argument counts when it is nothing but string literals.
        int depth = 0, argument = 0;
        bool onlyLiterals = true, any = false;
        std::string joined;
        int line = tokens[t].line;
        // Starts behind the opening parenthesis, with depth counting the brackets opened inside
        // the current argument. The walk ends at the call's closing bracket or after the last text
        // argument.
        for (std::size_t k = t + 2; k < tokens.size() && argument < op->second; ++k) {
            const Token& tok = tokens[k];
            const bool open = tok.kind == Token::Punct && (tok.text == "(" || tok.text == "[" || tok.text == "{");
            const bool close = tok.kind == Token::Punct && (tok.text == ")" || tok.text == "]" || tok.text == "}");
            // Commas inside nested brackets do not split: in ShowPopup(f(a, b), "x") the first
            // comma is at depth 1, and the second, at depth 0, ends argument 1.
            const bool endOfArgument = depth == 0 && ((tok.kind == Token::Punct && tok.text == ",") || close);
            if (endOfArgument) {
                if (any && onlyLiterals && !joined.empty())
                    uses.push_back({joined, fileLabel + ":" + std::to_string(line)});
                ++argument;
                onlyLiterals = true;
                any = false;
                joined.clear();
                if (close) break;
                continue;
            }
            if (open) ++depth;
            if (close) --depth;
            any = true;
            if (tok.kind == Token::String) {
                joined += tok.text;
                // For joined literals the line of the last one is reported.
                line = tok.line;
            } else {
                onlyLiterals = false;
            }
        }
    }
    return uses;
}

namespace {

void collectSceneKeys(const nlohmann::json& j, const std::string& path, const std::string& file,
                      std::vector<KeyUse>& uses) {
    auto take = [&](const nlohmann::json& fields, const std::string& at) {
        // contains comes before each [] because reading a missing member of a const json object is
        // undefined.
        if (fields.is_object() && fields.contains("key") && fields["key"].is_string() &&
            !fields["key"].get<std::string>().empty())
            uses.push_back({fields["key"].get<std::string>(), file + ": " + at + ".key"});
    };
    if (j.is_object()) {
        if (j.contains("type") && j["type"] == "LocalizedText" && j.contains("fields"))
            take(j["fields"], path + ".fields");
        if (j.contains("overrides") && j["overrides"].is_object() && j["overrides"].contains("LocalizedText"))
            take(j["overrides"]["LocalizedText"], path + ".overrides.LocalizedText");
        // Descends into every member, so components of children at any depth are found. The fields
        // just taken are visited too, but yield nothing again unless they hold a component or
        // overrides themselves.
        for (const auto& [name, value] : j.items()) collectSceneKeys(value, path + "." + name, file, uses);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            collectSceneKeys(j[i], path + "[" + std::to_string(i) + "]", file, uses);
    }
}

}  // namespace

std::vector<KeyUse> keysInSceneJson(const nlohmann::json& scene, const std::string& fileLabel) {
    std::vector<KeyUse> uses;
    collectSceneKeys(scene, "$", fileLabel, uses);
    return uses;
}

}  // namespace localization_data
