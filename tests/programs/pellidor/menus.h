// Menu files for the tests, built from their parts.
#pragma once
#include <string>
#include <vector>

namespace pellidor_test {

// A main entry: its key suffix (tag letter or empty), caption and action lines.
struct Entry {
    std::string tag;
    std::string caption;
    std::vector<std::string> actions = {};
};

// A well-formed file: MAIN, the titles, the main entries, SUB, the submenu entries, END.
inline std::string menuFile(const std::vector<Entry>& mainEntries, const std::vector<Entry>& submenuEntries = {},
                            const std::string& title = "Testtitel", const std::string& menuTitle = "Testmenu") {
    std::string file = "MAIN\r\nTITLE=" + title + "\r\nMENUTITLE=" + menuTitle + "\r\n";
    for (const Entry& e : mainEntries) {
        file += "MENU_" + e.tag + "=" + e.caption + "\r\n";
        for (const std::string& a : e.actions) file += a + "\r\n";
    }
    if (!submenuEntries.empty()) file += "SUB\r\n";
    for (const Entry& e : submenuEntries) {
        file += "SUBMENU_" + e.tag + "=" + e.caption + "\r\n";
        for (const std::string& a : e.actions) file += a + "\r\n";
    }
    return file + "END\r\n";
}

// n main entries named "Keuze 1" to "Keuze n", without actions.
inline std::vector<Entry> numberedEntries(int n, const std::string& tag = "") {
    std::vector<Entry> entries;
    for (int i = 1; i <= n; ++i) entries.push_back({tag, "Keuze " + std::to_string(i)});
    return entries;
}

}  // namespace pellidor_test
