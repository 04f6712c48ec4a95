// Test support: exchange files written as the program writes them (items joined by ",",
// "." as decimal point, doubles with 15 significant digits, CR LF line ends) in a fresh
// temporary folder, and the lines the engine appended to them.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace exchange {

class Line {
public:
    template <typename... Items> explicit Line(const Items&... items) { (add(items), ...); }
    const std::string& text() const { return m_text; }

private:
    template <typename T> void add(const T& item)
    {
        if (!m_text.empty())
            m_text += ',';
        if constexpr (std::is_integral_v<T>) {
            m_text += std::to_string(item);
        } else {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.15g", static_cast<double>(item));
            m_text += buffer;
        }
    }
    std::string m_text;
};

inline void writeFile(const std::filesystem::path& path, const std::vector<Line>& lines)
{
    std::ofstream out(path, std::ios::binary);
    for (const Line& line : lines)
        out << line.text() << "\r\n";
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The lines after the first `skip` ones, as text without their CR LF. A line end other
/// than CR LF fails the test.
inline std::vector<std::string> linesAfter(const std::filesystem::path& path, std::size_t skip)
{
    const std::string bytes = readFile(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CR LF: " << bytes.substr(start);
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    if (lines.size() < skip)
        return {};
    return {lines.begin() + static_cast<std::ptrdiff_t>(skip), lines.end()};
}

/// A fresh folder per test, removed afterwards.
class Folder {
public:
    Folder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path =
            std::filesystem::temp_directory_path()
            / (std::string("pmsd_") + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~Folder() { std::filesystem::remove_all(m_path); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    void write(const std::string& name, const std::vector<Line>& lines) const { writeFile(m_path / name, lines); }
    std::string read(const std::string& name) const { return readFile(m_path / name); }
    std::vector<std::string> linesAfter(const std::string& name, std::size_t skip) const
    {
        return exchange::linesAfter(m_path / name, skip);
    }

private:
    std::filesystem::path m_path;
};

/// The numbers of one appended line.
inline std::vector<double> numbers(const std::string& line)
{
    std::vector<double> values;
    std::stringstream items(line);
    std::string item;
    while (std::getline(items, item, ','))
        values.push_back(std::strtod(item.c_str(), nullptr));
    return values;
}

inline std::vector<std::vector<double>> table(const std::vector<std::string>& lines)
{
    std::vector<std::vector<double>> rows;
    for (const std::string& line : lines)
        rows.push_back(numbers(line));
    return rows;
}

/// |actual - expected| within `relative` of |expected|.
inline ::testing::AssertionResult nearRelative(double actual, double expected, double relative)
{
    if (std::abs(actual - expected) <= relative * std::abs(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected << " by more than " << relative
                                         << " relative";
}

}  // namespace exchange
