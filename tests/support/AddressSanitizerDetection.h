#pragma once

// DOVREL_ADDRESS_SANITIZER is 1 in a program built with AddressSanitizer, by g++ (which defines
// __SANITIZE_ADDRESS__) or by clang (which only answers __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define DOVREL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOVREL_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef DOVREL_ADDRESS_SANITIZER
#define DOVREL_ADDRESS_SANITIZER 0
#endif
