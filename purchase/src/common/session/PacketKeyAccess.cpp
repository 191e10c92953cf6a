#include <atomic>

#include "purchase/Client.h"

namespace purchase {

namespace {

// Set once at start-up and read by whichever thread seals or opens a packet.
std::atomic<IPacketEncryptKeyAccess*> gProvider{nullptr};

} // namespace

void registerPacketEncryptKeyAccess(IPacketEncryptKeyAccess* provider)
{
    gProvider.store(provider, std::memory_order_release);
}

IPacketEncryptKeyAccess* packetEncryptKeyAccess()
{
    return gProvider.load(std::memory_order_acquire);
}

} // namespace purchase
