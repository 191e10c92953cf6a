/*
 * Ties a parsed configuration document to a shared object's lifetime, with log lines around its
 * creation and release. create() returns an object even when createConfigFile() gives null, which
 * is why the destructor checks document_.
 */
#include "purchase/ConfigObj.h"

#include "purchase/Client.h"
#include "purchase/ConfigReader.h"

namespace dravel::fw::frame {

std::shared_ptr<ConfigObj> ConfigObj::create(const std::string& text)
{
    purchase::Client& client = purchase::Client::instance();
    client.log("purchase::createConfigFile \n");
    purchase::ConfigDocument* document = purchase::createConfigFile(text.data(), text.size());
    client.log("purchase::createConfigFile done\n");
    return std::shared_ptr<ConfigObj>(new ConfigObj(document));
}

ConfigObj::~ConfigObj()
{
    purchase::Client& client = purchase::Client::instance();
    client.log("purchase::releaseConfigFile \n");
    if (document_ != nullptr) {
        purchase::releaseConfigFile(document_);
    }
    client.log("purchase::releaseConfigFile done\n");
}

} // namespace dravel::fw::frame
