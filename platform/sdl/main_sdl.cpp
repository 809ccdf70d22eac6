// Placeholder until the window backend lands.
#include <cstdio>
int main() {
  std::fputs("varn: the window backend is not built yet\n", stderr);
  return 1;
}
