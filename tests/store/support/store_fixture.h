#pragma once

#include "data/support/data_folder.h"
#include "store/state/reset.h"

namespace test {

/// An empty store without hooks, before and after the test. Put the rule tables first: records point into them.
class fresh_store_t {
public:
    fresh_store_t() { clear(); }
    ~fresh_store_t() { clear(); }
    fresh_store_t(const fresh_store_t&) = delete;
    fresh_store_t& operator=(const fresh_store_t&) = delete;

    data_folder_t data;

private:
    static void clear() {
        velmora::data::store_hooks() = {};
        velmora::data::clear_store();
    }
};

} // namespace test
