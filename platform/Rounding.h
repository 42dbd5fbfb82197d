#pragma once

// Rounding to the nearest integer, an exact half going to the even neighbour (12.5 -> 12, 607.5 -> 608).
// Every place where the program turns a real value into an integer goes through Round.
int roundHalfEven(double value);
