"""The demo script: shows the module's version and market-data endpoints."""
import _zelto_kiv


def main():
    print("version:", _zelto_kiv.version())
    print("market data REST:", _zelto_kiv.VarnuRealtime.realtime_rest_url())
    print("market data WebSocket (normal):", _zelto_kiv.VarnuRealtime.realtime_ws_normal_url())
    print("market data WebSocket (speed):", _zelto_kiv.VarnuRealtime.realtime_ws_speed_url())


if __name__ == "__main__":
    main()
