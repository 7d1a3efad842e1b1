#include <cstdio>

int main() {
    std::puts("Zelmora XII VELK");
    return 0;
}
