/*
 * Creates a zero-filled mask, with negative sizes clamped to 0, and deletes it when its last user
 * lets go.
 */
#include "engine/LAlphaMask.h"

#include <cstddef>

LAlphaMask::LAlphaMask(int w, int h)
    : width(w > 0 ? w : 0), height(h > 0 ? h : 0),
      bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0)
{}

LAlphaMask* LAlphaMask::AddRef()
{
    ++refCount;
    return this;
}

void LAlphaMask::Release()
{
    if (--refCount <= 0) {
        delete this;
    }
}
