"""The demo: logs in to a trading server, places one stock order, shows its order and fill
reports and queries the day's orders and fills, then places one futures order and shows
its report.

    SSL_CERT_FILE=ca.pem ZELTO_PASSWORD=... [ZELTO_CERT_PASS=...] \\
        python3 demo.py --url wss://localhost:PORT/TASP/XCPXWS --personal-id ID --cert file.p12

The passwords come from the environment, never from the command line; without
ZELTO_CERT_PASS the personal id opens the certificate file. Every step that fails ends
the script with a message and a non-zero exit status.
"""
import argparse
import os
import queue
import sys
import time

import _zelto_kiv as z

REPLY_TIMEOUT = float(os.environ.get("ZELTO_DEMO_REPLY_TIMEOUT", "10"))


class DemoError(Exception):
    pass


def succeeded(what, result):
    """The data of a successful result; a failed one ends the demo."""
    if not result.is_success:
        raise DemoError(f"{what} failed: {result.message}")
    return result.data


def next_report(reports, what, match):
    """The next callback report that `match` accepts, waiting at most REPLY_TIMEOUT."""
    while True:
        try:
            text, record = reports.get(timeout=REPLY_TIMEOUT)
        except queue.Empty:
            raise DemoError(f"no {what} arrived in time") from None
        if match(record):
            return text, record


def trade(args):
    password = os.environ.get("ZELTO_PASSWORD")
    if password is None:
        raise DemoError("set ZELTO_PASSWORD to the login password")
    cert_pass = os.environ.get("ZELTO_CERT_PASS")

    sdk = z.CoreSDK(args.url)
    orders, fills = queue.Queue(), queue.Queue()
    sdk.set_on_order(lambda text, record: orders.put((text, record)))
    sdk.set_on_filled(lambda text, record: fills.put((text, record)))
    futopt_orders = queue.Queue()
    sdk.set_on_futopt_order(lambda text, record: futopt_orders.put((text, record)))
    sdk.set_on_event(lambda code, text: print(f"event {code}: {text}"))

    accounts = succeeded("login", sdk.login(args.personal_id, password, args.cert, cert_pass))
    print("logged in; accounts:")
    for a in accounts:
        print(f"  {a.account_type} {a.branch_no}-{a.account} {a.name}")
    stock = next((a for a in accounts if a.account_type == "stock"), None)
    if stock is None:
        raise DemoError("login gave no stock account")

    order = z.Order(z.BSAction.Buy, "2330", 1000, z.MarketType.Common, z.PriceType.Limit,
                    z.TimeInForce.ROD, z.OrderType.Stock, price="580", user_def="demo")
    placed = succeeded("place_order", sdk.stock.place_order(stock, order))
    print(f"order placed: seq {placed.seq_no} order no {placed.order_no} "
          f"{placed.stock_no} qty {placed.quantity} @ {placed.price}")

    text, report = next_report(orders, "order report", lambda r: r.seq_no == placed.seq_no)
    print(f"order report: seq {report.seq_no} status {report.status}"
          + (f" ({text})" if text else ""))
    text, fill = next_report(fills, "fill report", lambda f: f.order_no == placed.order_no)
    print(f"fill report: {fill.filled_qty} @ {fill.filled_price} at {fill.filled_time}")

    listed = succeeded("get_order_results", sdk.stock.get_order_results(stock))
    mine = [r for r in listed if r.seq_no == placed.seq_no]
    if not mine:
        raise DemoError("today's orders do not list the order")
    print(f"today's orders: {len(listed)}; this one: status {mine[0].status}, "
          f"filled {mine[0].filled_qty}")
    filled = succeeded("filled_history", sdk.stock.filled_history(stock))
    if not any(f.order_no == placed.order_no for f in filled):
        raise DemoError("the fill history does not list the fill")
    print(f"today's fills: {len(filled)}")
    trade_futures(sdk, accounts, futopt_orders)
    sdk.logout()


def trade_futures(sdk, accounts, reports):
    """One futures order on the index future of this month, and its order report."""
    futopt = next((a for a in accounts if a.account_type == "futopt"), None)
    if futopt is None:
        raise DemoError("login gave no futures/options account")
    # The contract month as the exchange counts it (UTC+8).
    month = time.strftime("%Y%m", time.gmtime(time.time() + 8 * 3600))
    symbol = sdk.futopt.convert_symbol("FITX", month)
    order = z.FutOptOrder(z.FutOptMarketType.Future, z.FutOptPriceType.Limit, z.TimeInForce.ROD,
                          z.FutOptOrderType.Auto, z.BSAction.Buy, symbol, lot=1, price="17500",
                          user_def="demo")
    placed = succeeded("futopt place_order", sdk.futopt.place_order(futopt, order))
    print(f"futures order placed: seq {placed.seq_no} order no {placed.order_no} "
          f"{symbol} ({placed.symbol} {placed.expiry_date}) lot {placed.lot} @ {placed.price}")
    text, report = next_report(reports, "futures order report",
                               lambda r: r.seq_no == placed.seq_no)
    print(f"futures order report: seq {report.seq_no} status {report.status}"
          + (f" ({text})" if text else ""))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--url", required=True, help="trading WebSocket endpoint (wss://)")
    parser.add_argument("--personal-id", required=True)
    parser.add_argument("--cert", required=True, help="PKCS#12 certificate file")
    args = parser.parse_args(argv)

    print("version:", z.version())
    try:
        trade(args)
    except (DemoError, ValueError) as e:
        print(f"demo failed: {e}", file=sys.stderr)
        return 1
    except Exception as e:  # anything unforeseen fails the demo just as loudly
        print(f"demo failed: {type(e).__name__}: {e}", file=sys.stderr)
        return 1
    print("demo finished")
    return 0


if __name__ == "__main__":
    sys.exit(main())
