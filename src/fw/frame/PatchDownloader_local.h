#pragma once
// The patch downloader's private house: the filters of the configuration,
// compiled once a list (the downloader's construction and the list reader
// both need the whole type).
#include <memory>
#include <string>

#include <re2/re2.h>

#include "fw/frame/PatchDownloader.h"

namespace dravel::fw::frame {

struct PatchDownloader::Filters {
    std::string excludeSource;
    std::string includeSource;
    std::unique_ptr<re2::RE2> exclude;
    std::unique_ptr<re2::RE2> include;
};

} // namespace dravel::fw::frame
