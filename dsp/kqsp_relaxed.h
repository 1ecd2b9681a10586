#pragma once
// A setting that one thread writes while the audio thread reads it (a knob-derived gain, a limit, an
// oscillator step): a std::atomic with relaxed order behind plain value syntax. On x86 its loads and
// stores are the same moves as those of a plain value, but there is no data race; a reader may see the
// old or the new value, never a torn one. Several such settings changed together may be seen mixed for
// one sample, as the old and new values of a program change are.

#include <atomic>

template <typename T> class kqsp_relaxed final
{
    static_assert(std::atomic<T>::is_always_lock_free, "a setting must never take a lock");

public:
    constexpr kqsp_relaxed(T initial = T{}) noexcept : value(initial) {}
    kqsp_relaxed(const kqsp_relaxed& other) noexcept : value(other.load()) {}
    kqsp_relaxed& operator=(const kqsp_relaxed& other) noexcept
    {
        store(other.load());
        return *this;
    }
    kqsp_relaxed& operator=(T newValue) noexcept
    {
        store(newValue);
        return *this;
    }
    operator T() const noexcept { return load(); }

    T load() const noexcept { return value.load(std::memory_order_relaxed); }
    void store(T newValue) noexcept { value.store(newValue, std::memory_order_relaxed); }

private:
    std::atomic<T> value;
};
