// tvdispo-cells FILE: prints every cell of a workbook that holds a value.
#include <iostream>

int main() {
    std::cerr << "tvdispo-cells: not built yet\n";
    return 1;
}
