// tvdispo: fills the stations' booking forms from a campaign plan.
#include <iostream>

int main() {
    std::cout << "tvdispo " << TVDISPO_VERSION << "\n";
    return 0;
}
