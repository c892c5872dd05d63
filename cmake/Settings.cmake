# What differs from one deployment to the next: `cmake --preset release -DVM_LINK_URL=...`.
# Hosts under ".example" stand for the server that the program joined (see src/online/Online.h).
function(vm_setting name default description)
    set(${name} "${default}" CACHE STRING "${description}")
    set_property(SOURCE src/game/foundation/ApplicationConstants.cpp APPEND
                 PROPERTY COMPILE_DEFINITIONS ${name}="${${name}}")
endfunction()

vm_setting(VM_STARTUP_URL https://prod.vaultmarch.example/startup.json "The start-up document")
vm_setting(VM_STARTUP_URL_BACKUP https://prod-backup.vaultmarch.example/startup.json "Its first fallback")
vm_setting(VM_STARTUP_URL_BACKUP2 https://static.vaultmarch.example/startup.json "Its second fallback")
vm_setting(VM_STARTUP_URL_BACKUP3 https://prod-mirror.vaultmarch.example/startup.json "Its third fallback")
vm_setting(VM_DATABASE_PREFIX vaultmarch- "What the names of the realtime database instances begin with")
vm_setting(VM_LINK_URL https://link.vaultmarch.example "The domain of invite links")
vm_setting(VM_WEB_URL https://www.vaultmarch.example "The game's web site, which invite links lead to")
vm_setting(VM_STORE_PROVIDER_TOKEN 000000 "The store account's provider token, for the campaigns of invite links")
vm_setting(VM_ADS_SDK_KEY local_stand_in_00000000000000000000000000000000000000000000000000000000000000000000000 "The rewarded-video service's SDK key")
vm_setting(VM_ATTRIBUTION_DEV_KEY 0000000000000000000000 "The attribution service's developer key")
vm_setting(VM_ATTRIBUTION_APP_ID 1000000000 "The store's id of the application")
vm_setting(VM_PROGRESSIVE_AD_UNIT_ID 00000000000000a1 "The ad unit of the shop's videos")
vm_setting(VM_VICTORY_AD_UNIT_ID 00000000000000a2 "The ad unit of the video after a match")
