// The start-up peer: the least a C++ program linked like ours does before it exits.
#include <iostream>

int main() { std::cout << "hello, world\n"; }
