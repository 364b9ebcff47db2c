// The command-line tool and headless runner.
#include <cstdio>

int main() {
    std::puts("station: nothing to run yet");
    return 0;
}
