// A page of text made of consecutive "<TXT>" action entries of one item.
#pragma once
#include <cstdint>

// The most lines a page shows: with 20 its window reaches screen row 25. Further lines of a
// longer page are not shown.
constexpr int MaxPageLinesShown = 20;

// The last action entry of the page that begins at action entry first: the "<TXT>" entries of
// item that follow it directly belong to it.
int lastPageEntry(int first, uint16_t item);
// Shows the page that begins at action entry first and waits for a key; returns the number of
// the page's last entry.
int showTextPage(int first, uint16_t item);
