#include "host/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>

namespace plumtuft::host {

namespace {

struct CommandSpec {
    const char* name;
    CommandKind kind;
    int numbers;         // how many numbers follow
    bool file;           // a file name follows instead
    const char* usage;
};

const CommandSpec kCommands[] = {
    {"wait", CommandKind::Wait, 1, false, "wait S"},
    {"tap", CommandKind::Tap, 2, false, "tap X Y"},
    {"down", CommandKind::Down, 2, false, "down X Y"},
    {"move", CommandKind::Move, 2, false, "move X Y"},
    {"up", CommandKind::Up, 2, false, "up X Y"},
    {"drag", CommandKind::Drag, 5, false, "drag X1 Y1 X2 Y2 S"},
    {"back", CommandKind::Back, 0, false, "back"},
    {"background", CommandKind::Background, 0, false, "background"},
    {"foreground", CommandKind::Foreground, 0, false, "foreground"},
    {"screenshot", CommandKind::Screenshot, 0, true, "screenshot FILE"},
    {"quit", CommandKind::Quit, 0, false, "quit"},
};

bool parseNumber(const std::string& token, double& value)
{
    errno = 0;
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return !token.empty() && errno == 0 && *end == '\0' && std::isfinite(value);
}

std::vector<std::string> tokensOf(const std::string& line)
{
    std::string code = line.substr(0, line.find('#'));
    std::istringstream in(code);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

// Empty when the line is good, else what is wrong with it.
std::string parseLine(const std::vector<std::string>& tokens, ScriptCommand& command)
{
    const CommandSpec* spec = nullptr;
    for (const auto& candidate : kCommands) {
        if (tokens[0] == candidate.name)
            spec = &candidate;
    }
    if (!spec)
        return "unknown command '" + tokens[0] + "'";
    command.kind = spec->kind;
    std::size_t expected = 1 + std::size_t(spec->numbers) + (spec->file ? 1 : 0);
    if (tokens.size() != expected)
        return std::string("expected '") + spec->usage + "'";
    if (spec->file) {
        command.file = tokens[1];
        return "";
    }
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        double value = 0;
        if (!parseNumber(tokens[i], value))
            return "'" + tokens[i] + "' is not a number in '" + spec->usage + "'";
        command.numbers.push_back(value);
    }
    bool hasDuration = spec->kind == CommandKind::Wait || spec->kind == CommandKind::Drag;
    if (hasDuration && command.numbers.back() < 0)
        return std::string("a duration cannot be negative in '") + spec->usage + "'";
    return "";
}

} // namespace

const char* commandName(CommandKind kind)
{
    for (const auto& spec : kCommands) {
        if (spec.kind == kind)
            return spec.name;
    }
    return "?";
}

Script parseScript(const std::string& text, const std::string& name)
{
    Script script;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> tokens = tokensOf(line);
        if (tokens.empty())
            continue;
        ScriptCommand command;
        command.line = lineNumber;
        std::string problem = parseLine(tokens, command);
        if (!problem.empty()) {
            script.commands.clear();
            script.error = name + ":" + std::to_string(lineNumber) + ": " + problem;
            return script;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

Script loadScript(const std::string& path)
{
    std::error_code error;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, error))
        file.open(path, std::ios::binary);
    if (!file.is_open()) {
        Script script;
        script.error = "cannot read script " + path;
        return script;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        Script script;
        script.error = "cannot read script " + path;
        return script;
    }
    return parseScript(text, path);
}

} // namespace plumtuft::host
