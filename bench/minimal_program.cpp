// The yardstick of the start-up benchmark: a C++ program that does nothing but write one line.
#include <iostream>

int main() {
  std::cout << "Hit any key to continue ..." << std::endl;
  return 0;
}
