#pragma once
// A series of values, one per point of a profile.

#include <vector>

using TDoubleArray = std::vector<double>;
