// varn-headless SCRIPT: the program on an in-memory page, driven by a script ("-" for stdin).
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/headless/run_headless.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: varn-headless SCRIPT (a file, or - for standard input)\n";
    return 2;
  }
  const std::string path = argv[1];
  std::stringstream text;
  if (path == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::cerr << "0: cannot read script " << path << "\n";
      return 2;
    }
    text << file.rdbuf();
  }
  std::string errors;
  const int status = varn::RunHeadless(text.str(), errors);
  std::cerr << errors;
  return status;
}
