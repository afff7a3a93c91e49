#ifndef PLATFORM_PLATFORMCONSTANTS_H
#define PLATFORM_PLATFORMCONSTANTS_H

// Fixed sizes of the platform layer's texts.

const int kMaxSiteUrlLength = 1023;  // bytes kept of the maker's web address
const int kMaxMessageLength = 1023;  // bytes of a formatted message box text

#endif
