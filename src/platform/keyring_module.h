#pragma once

#include "platform/secret_store.h"

#include <QtPlugin>

// The Secret Service through QtKeychain lives in a module of its own (zentrel_keyring), loaded
// at the first operation on the stored secrets, after the first frame: the start does not load
// the keyring library. Only this header is shared.
namespace ztl {

class KeyringModule {
public:
    virtual ~KeyringModule() = default;
    // The keyring's items under `service`; no plaintext fallback.
    virtual std::unique_ptr<SecretStore> open(const QString& service) = 0;
};

} // namespace ztl

#define ZtlKeyringModule_iid "ro.zentrel.trainer.KeyringModule/1"
Q_DECLARE_INTERFACE(ztl::KeyringModule, ZtlKeyringModule_iid)
