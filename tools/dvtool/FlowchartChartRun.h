#pragma once
// What dvtool's flowchart commands share: their options and the chart of a
// data folder opened as a host frame opens it (the layout loaded and walked,
// then set up over fresh progress).
#include <functional>
#include <string>

#include "Command.h"
#include "DataFolderOptions.h"

namespace mirel::app::menu {
class MenuFlowchart;
}

namespace dvtool {

struct ChartRunOptions {
    DataFolderOptions folder;
    // "--set SECTION.KEY=VALUE", "--saw TITLE" (progress that reached the
    // title) and "--start KEY" (the scene the reader picks first).
    Arguments settings;
    Arguments saw;
    std::string start;
    // "--in-story": the story's chart ("f_flowchart") while the story runs.
    bool inStory = false;
    // The words after the options, in order.
    Arguments steps;
};

// False on a malformed line (an option without its value, no "--data").
bool readChartRunOptions(const Arguments& args, ChartRunOptions& options);

// Opens the chart and runs `use` on it once set up; `use`'s result is the
// exit code (a failure to open is reported and fails).
int runOnOpenedChart(const ChartRunOptions& options, const Command& usage,
                     const std::function<int(mirel::app::menu::MenuFlowchart&)>& use);

// "menu flowchart zoom" and "menu flowchart nav" (menu_flowchart_run.cpp).
int runFlowchartZoom(const Arguments& args);
int runFlowchartNav(const Arguments& args);

} // namespace dvtool
