// The answers that git_agrees.py holds against git's: reads an ignore file, then paths separated by
// NUL from the standard input (a trailing "/" marks a folder), and prints for each path the line and
// the pattern of the last rule that matches it, or an empty line.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "ignore/IgnoreRules.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ignore_probe IGNORE_FILE sensitive|insensitive\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const auto matching = std::string(argv[2]) == "insensitive" ? fernstow::IgnoreCase::Insensitive
                                                               : fernstow::IgnoreCase::Sensitive;
  const fernstow::IgnoreRules rules(text, matching);
  std::string path;
  while (std::getline(std::cin, path, '\0')) {
    const bool isFolder = path.ends_with('/');
    if (isFolder) path.pop_back();
    const fernstow::IgnoreRule* rule = rules.LastMatch(path, isFolder);
    if (rule) std::cout << rule->line << ':' << rule->pattern;
    std::cout << '\0';
  }
  return 0;
}
