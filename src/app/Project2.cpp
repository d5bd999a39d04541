#include <cstdio>

int main()
{
    std::puts("Sumarel: the sheet logic is built; the program window is not there yet.");
    return 0;
}
