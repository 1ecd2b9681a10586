#pragma once
// Limits a control value to its range; a value that is not a number becomes the minimum, so a hostile
// setting never reaches drawing or the listener as NaN.

/// value limited to minimum..maximum (minimum <= maximum); NaN gives minimum.
inline float zunLimitValue(float value, float minimum, float maximum) noexcept
{
    if (!(value >= minimum)) return minimum;
    return value > maximum ? maximum : value;
}
