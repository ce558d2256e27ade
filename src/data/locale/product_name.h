#pragma once

#include "foundation/system/product.h"

#include <string>

/// The program as the current language presents it.
struct ProductInfo {
    std::u16string name;
    std::u16string legal_notice;
    product_version_t version;
};

/// For window titles and dialogs.
[[nodiscard]] std::u16string ProductName();
[[nodiscard]] ProductInfo ReadProductInfo();

/// The text of the version dialog, such as "NAME Ver.1.02b", with the legal notice on a second line.
[[nodiscard]] std::u16string ProductVersionText(const ProductInfo& product = ReadProductInfo());
