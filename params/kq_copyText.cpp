/*
 * Copies characters up to a limit or the text's end, then terminates where copying stopped.
 */
#include "params/kq_copyText.h"

void kq_copyText(char* buffer, const char* text, int maxChars) noexcept
{
    if (buffer == nullptr || maxChars < 0) return;
    int n = 0;
    if (text != nullptr)
        for (; n < maxChars && text[n] != '\0'; ++n)
            buffer[n] = text[n];
    buffer[n] = '\0';
}
