#pragma once

#include "engine/banks/Bank.h"

#include <memory>

namespace vorn
{

/** The default bank: four frames (sine, triangle, saw, square) with their levels rebuilt. */
std::shared_ptr<Bank> makeDefaultBank();

} // namespace vorn
