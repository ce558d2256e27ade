#pragma once

#include <functional>
#include <utility>

template <class Signature>
class hook_t;

/// A function that may be called while it is empty. It then does nothing, and answers false or zero.
template <class Result, class... Arguments>
class hook_t<Result(Arguments...)> : public std::function<Result(Arguments...)> {
    using function_t = std::function<Result(Arguments...)>;

public:
    using function_t::operator=;

    Result operator()(Arguments... arguments) const {
        return *this ? function_t::operator()(std::forward<Arguments>(arguments)...) : Result();
    }
};
